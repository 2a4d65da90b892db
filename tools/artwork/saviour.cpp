// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace artwork {

namespace {

// These carry no alpha byte; they are wrapped in QColor, which ignores it and makes them opaque.
constexpr QRgb DarkGold = 0x8a611c;
constexpr QRgb Hair = 0x4a2a16;
constexpr QRgb HairLight = 0x7d5031;
constexpr QRgb Line = 0x3b2010;

// Fills the whole picture, so it has to be drawn first; drawCloth then covers the middle and
// leaves the border showing.
void drawFrame(QPainter &p)
{
    // A gilded frame; the program draws its own border round the picture.
    QLinearGradient gilt(0, 0, 98, 120);
    gilt.setColorAt(0.0, QColor(0xf1d586));
    gilt.setColorAt(0.35, QColor(0xc6952f));
    gilt.setColorAt(0.6, QColor(0xf3dc94));
    gilt.setColorAt(1.0, QColor(0xb4832a));
    p.setPen(Qt::NoPen);
    p.setBrush(gilt);
    p.drawRect(QRectF(0, 0, 98, 120));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xfbedb8), 0.7));
    p.drawRect(QRectF(1.2, 1.2, 95.6, 117.6));
    p.setPen(QPen(QColor(DarkGold), 0.9));
    // The 0.9 wide pen ends at 6.95, just short of the field that drawCloth starts at 7, so the
    // line stays whole.
    p.drawRect(QRectF(6.5, 6.5, 85, 107));
    // A row of small pearls round the middle of the frame.
    p.setPen(Qt::NoPen);
    const QColor pearl(0xfff3c8), pearlShade(0xa8781f);
    auto pearlAt = [&](double x, double y) {
        // The darker disc is slightly larger and shifted right and down, so it shows as a shadow
        // once the pearl is drawn over it.
        p.setBrush(pearlShade);
        p.drawEllipse(QPointF(x + 0.25, y + 0.3), 0.9, 0.9);
        p.setBrush(pearl);
        p.drawEllipse(QPointF(x, y), 0.75, 0.75);
    };
    // Twenty steps of 4.4 lead from 5 to 93, as far from the right side as the first pearl is from
    // the left. The extra 0.1 in the limit keeps rounding from dropping the last one.
    for (double x = 5; x <= 93.1; x += 4.4) {
        pearlAt(x, 3.6);
        pearlAt(x, 116.4);
    }
    // In the same way, 23 steps lead from 9.4 to 110.6, leaving 9.4 below. The corners are not
    // drawn twice, as the rows above and below already hold them.
    for (double y = 9.4; y <= 110.7; y += 4.4) {
        pearlAt(3.6, y);
        pearlAt(94.4, y);
    }
}

// Lays a gold field inside the frame, then the cloth, its folds and hem clipped to its outline,
// and last the knots over its upper corners.
void drawCloth(QPainter &p)
{
    QRadialGradient field(49, 60, 70);
    field.setColorAt(0, QColor(0xe6c676));
    field.setColorAt(1, QColor(0xc99f47));
    p.setPen(Qt::NoPen);
    p.setBrush(field);
    p.drawRect(QRectF(7, 7, 84, 106));

    // The cloth hangs from two knots and falls in a scalloped hem.
    QPainterPath cloth;
    cloth.moveTo(13, 15);
    cloth.quadTo(49, 21, 85, 15);
    cloth.quadTo(88, 60, 87, 99);
    cloth.quadTo(80, 104, 73, 100);
    cloth.quadTo(67, 106, 61, 101);
    cloth.quadTo(55, 107, 49, 102);
    cloth.quadTo(43, 107, 37, 101);
    cloth.quadTo(31, 106, 25, 100);
    cloth.quadTo(18, 104, 11, 99);
    cloth.quadTo(10, 60, 13, 15);
    cloth.closeSubpath();

    QLinearGradient folds(10, 0, 88, 0);
    const QColor light(0xfaf4e6), shade(0xe2d3b4);
    // Nine evenly spaced stops alternate, with shade on the even ones. That makes four light
    // bands, 9.75 pixels from one stop to the next, and shade at both sides of the cloth.
    for (int i = 0; i <= 8; ++i)
        folds.setColorAt(i / 8.0, i % 2 ? light : shade);
    p.setBrush(folds);
    p.setPen(QPen(QColor(0xa88c5c), 0.6));
    p.drawPath(cloth);

    p.save();
    // Keeps the fold lines and the border inside the cloth, whatever their end points.
    p.setClipPath(cloth);
    // Fold lines falling from the knots and the sag of the top edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xc8b48c), 0.55, Qt::SolidLine, Qt::RoundCap));
    struct Fold { double x0, y0, cx, cy, x1, y1; };
    constexpr Fold Folds[] = {
        {14, 16, 20, 50, 18, 100}, {16, 17, 28, 40, 30, 98}, {84, 16, 78, 50, 80, 100},
        {82, 17, 70, 40, 68, 98},  {24, 18, 22, 60, 24, 99}, {74, 18, 76, 60, 74, 99},
    };
    for (const Fold &f : Folds) {
        QPainterPath path;
        path.moveTo(f.x0, f.y0);
        path.quadTo(f.cx, f.cy, f.x1, f.y1);
        p.drawPath(path);
    }
    // A red border woven along the hem.
    p.setPen(QPen(QColor(0xa33a26), 0.9));
    // This is the whole outline moved up by 3.2. Its top edge now lies above the cloth, where the
    // clip removes it, while the scallops show a little above the real hem.
    QPainterPath hem = cloth.translated(0, -3.2);
    p.drawPath(hem);
    p.restore();

    // The knots, with their loose ends.
    for (double x : {13.0, 85.0}) {
        // Mirrors the loose end so that it swings outwards on either side: the control point for
        // the left knot is at 9.5, for the right one at 88.5.
        const double side = x < 49 ? -1 : 1;
        QPainterPath end;
        end.moveTo(x, 15);
        end.quadTo(x + side * 3.5, 22, x + side * 1.5, 30);
        end.quadTo(x - side * 0.5, 24, x - side * 1.5, 16);
        end.closeSubpath();
        p.setBrush(QColor(0xece0c6));
        p.setPen(QPen(QColor(0xa88c5c), 0.5));
        p.drawPath(end);
        p.setBrush(QColor(0xf6efdd));
        // Drawn after the loose end, so the knot hides where that begins and also covers the
        // cloth's corner.
        p.drawEllipse(QPointF(x, 14.5), 2.6, 2.2);
    }
}

void drawNimbus(QPainter &p)
{
    // saviourIcon moves and scales the drawing about this same point; a new centre has to be
    // changed there too.
    const QPointF centre(49, 53);
    const double radius = 28;
    QRadialGradient gold(centre, radius);
    gold.setColorAt(0, QColor(0xfbe6a2));
    gold.setColorAt(0.75, QColor(0xe9c365));
    gold.setColorAt(1, QColor(0xd5a640));
    p.setBrush(gold);
    p.setPen(QPen(QColor(DarkGold), 0.9));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xb88a2e), 0.5));
    p.drawEllipse(centre, radius - 2.2, radius - 2.2);

    // The cross in the nimbus: three arms, flaring towards the rim, round
    // the head.
    QPainterPath halo;
    // The arms run out to 29 from the centre, past this circle of 25.8. Intersecting with it cuts
    // their ends to the curve of the ring.
    halo.addEllipse(centre, radius - 2.2, radius - 2.2);
    QPainterPath arms;
    arms.addPolygon(QPolygonF({QPointF(46, 53), QPointF(42, 24), QPointF(56, 24), QPointF(52, 53)}));
    arms.addPolygon(QPolygonF({QPointF(49, 50), QPointF(20, 45), QPointF(20, 59), QPointF(49, 56)}));
    arms.addPolygon(QPolygonF({QPointF(49, 50), QPointF(78, 45), QPointF(78, 59), QPointF(49, 56)}));
    // The inner ends of the arms meet behind the face, which drawHead paints over them later.
    const QPainterPath cross = arms.simplified().intersected(halo);
    QRadialGradient shine(centre, radius);
    // Below 0.4 of the radius, about 11 pixels, the colour is flat; it deepens from there to the
    // rim.
    shine.setColorAt(0.4, QColor(0xfff1c0));
    shine.setColorAt(1, QColor(0xf0cf77));
    p.setBrush(shine);
    p.setPen(QPen(QColor(0x9a3a24), 0.8));
    p.drawPath(cross);
    // A second, inner line along each arm.
    QPainterPath inner;
    // These narrower arms reach 26.5, still past the circle, so their ends follow the same curve
    // as the outer ones.
    inner.addPolygon(QPolygonF({QPointF(47.5, 53), QPointF(44.5, 26.5), QPointF(53.5, 26.5), QPointF(50.5, 53)}));
    inner.addPolygon(QPolygonF({QPointF(49, 51.5), QPointF(22.5, 47.5), QPointF(22.5, 56.5), QPointF(49, 54.5)}));
    inner.addPolygon(QPolygonF({QPointF(49, 51.5), QPointF(75.5, 47.5), QPointF(75.5, 56.5), QPointF(49, 54.5)}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xc0883a), 0.45));
    p.drawPath(inner.simplified().intersected(halo));
}

// Builds the head from back to front, in the coordinates of drawNimbus, and must come after it.
// Hair and beard go down first, the face covers their inner edges, and the features go on top.
void drawHead(QPainter &p)
{
    // Hair falls in long locks on both sides of the face.
    QPainterPath hair;
    hair.moveTo(49, 33.5);
    // The outline is symmetric about x 49: a point at x on the left has its partner at 98 - x,
    // such as 34 and 64. Changes need to be made on both sides.
    hair.cubicTo(36, 33.5, 33, 44, 34, 56);
    hair.cubicTo(34.5, 66, 33.5, 73, 32, 79.5);
    hair.quadTo(36, 79.5, 39, 74);
    hair.lineTo(59, 74);
    hair.quadTo(62, 79.5, 66, 79.5);
    hair.cubicTo(64.5, 73, 63.5, 66, 64, 56);
    hair.cubicTo(65, 44, 62, 33.5, 49, 33.5);
    hair.closeSubpath();
    p.setBrush(QColor(Hair));
    p.setPen(QPen(QColor(Line), 0.5));
    p.drawPath(hair);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(HairLight), 0.45, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        for (double k : {0.0, 2.2, 4.2}) {
            QPainterPath lock;
            // k fans out three strands on each side. They start 5, 7.2 and 9.2 from the middle,
            // and the outer ones end higher, at 77, 74.8 and 72.8.
            lock.moveTo(49 + side * (5 + k), 36 + k * 0.3);
            lock.cubicTo(49 + side * (12 + k), 40, 49 + side * (13 + k * 0.8), 55,
                         49 + side * (14 + k * 0.5), 77 - k);
            p.drawPath(lock);
        }
    }

    // The beard, parted into two points.
    QPainterPath beard;
    beard.moveTo(38.5, 59);
    beard.cubicTo(38.5, 70, 42, 77, 46.6, 82.5);
    // The notch at 79.5 between the tips at 82.5 parts the beard.
    beard.lineTo(49, 79.5);
    beard.lineTo(51.4, 82.5);
    beard.cubicTo(56, 77, 59.5, 70, 59.5, 59);
    beard.closeSubpath();
    p.setBrush(QColor(Hair));
    p.setPen(QPen(QColor(Line), 0.5));
    p.drawPath(beard);

    // The face: a long oval of warm ochre, lit on the forehead and cheeks.
    QPainterPath face;
    face.moveTo(49, 38);
    face.cubicTo(56.5, 38, 59.2, 45, 59, 53);
    face.cubicTo(58.8, 61, 55.5, 67.5, 49, 68.5);
    face.cubicTo(42.5, 67.5, 39.2, 61, 39, 53);
    face.cubicTo(38.8, 45, 41.5, 38, 49, 38);
    face.closeSubpath();
    // The chin is 18.5 below this centre, beyond the radius of 13. The gradient holds its last
    // colour there, so the lower face stays in the darkest tone.
    QRadialGradient flesh(QPointF(49, 50), 13);
    flesh.setColorAt(0, QColor(0xe8bd84));
    flesh.setColorAt(0.7, QColor(0xd29e62));
    flesh.setColorAt(1, QColor(0xb57f48));
    p.setBrush(flesh);
    p.setPen(QPen(QColor(0x7a4a26), 0.45));
    p.drawPath(face);

    p.save();
    // The hair and beard shapes below run past the face on purpose; the clip ends them exactly on
    // its outline.
    p.setClipPath(face);
    // Hair parted at the middle over the forehead.
    QPainterPath parting;
    parting.moveTo(49, 37);
    parting.cubicTo(45, 38.5, 41.5, 42, 40.2, 48);
    parting.lineTo(38, 48);
    parting.lineTo(38, 36);
    parting.closeSubpath();
    // A second subpath mirrors the first, so both halves are filled in one call.
    parting.moveTo(49, 37);
    parting.cubicTo(53, 38.5, 56.5, 42, 57.8, 48);
    parting.lineTo(60, 48);
    parting.lineTo(60, 36);
    parting.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Hair));
    p.drawPath(parting);
    // Moustache and the upper beard over the lower face.
    QPainterPath lower;
    lower.moveTo(46, 60.5);
    lower.cubicTo(43, 60.8, 41.5, 62.5, 40, 65.5);
    lower.lineTo(40, 70);
    lower.lineTo(58, 70);
    lower.lineTo(58, 65.5);
    lower.cubicTo(56.5, 62.5, 55, 60.8, 52, 60.5);
    lower.quadTo(49, 61.5, 46, 60.5);
    lower.closeSubpath();
    // Still uses the hair brush and the empty pen set for the parting.
    p.drawPath(lower);
    // Besides the clip, this brings back the face's thin brown pen, which then outlines the lips.
    p.restore();

    // The lips, small and closed.
    p.setBrush(QColor(0x9a4a34));
    p.drawEllipse(QPointF(49, 64.6), 1.9, 0.75);

    // Brows in one arch running into the long, straight nose.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(Line), 0.7, Qt::SolidLine, Qt::RoundCap));
    QPainterPath brows;
    brows.moveTo(41.3, 49.3);
    brows.quadTo(44.5, 46.2, 48.2, 48.3);
    brows.moveTo(56.7, 49.3);
    brows.quadTo(53.5, 46.2, 49.8, 48.3);
    p.drawPath(brows);
    p.setPen(QPen(QColor(0x6e3e1e), 0.55, Qt::SolidLine, Qt::RoundCap));
    QPainterPath nose;
    nose.moveTo(48.3, 49);
    nose.cubicTo(47.8, 53, 47.4, 56, 47.0, 58.4);
    nose.quadTo(48, 59.6, 49.2, 59.2);
    // A separate stroke for the far nostril; moveTo keeps it from being joined to the line of the
    // nose.
    nose.moveTo(50.2, 59.3);
    nose.quadTo(51.2, 59.4, 51.6, 58.4);
    p.drawPath(nose);

    // Large calm eyes, looking straight out.
    for (double x : {44.7, 53.3}) {
        QPainterPath eye;
        eye.moveTo(x - 3.1, 51.8);
        eye.quadTo(x, 49.3, x + 3.1, 51.8);
        eye.quadTo(x, 53.6, x - 3.1, 51.8);
        eye.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf1e6cf));
        p.drawPath(eye);
        p.save();
        // The iris spans 50.25 to 52.95, but at its middle the eye is open only from 50.55 to
        // 52.7. The clip lets the lids cut it at top and bottom.
        p.setClipPath(eye);
        p.setBrush(QColor(0x2a170b));
        p.drawEllipse(QPointF(x, 51.6), 1.35, 1.35);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(Line), 0.6, Qt::SolidLine, Qt::RoundCap));
        QPainterPath lid;
        // Runs 0.1 past both corners of the eye, so the dark line covers the edge of the white.
        lid.moveTo(x - 3.2, 51.9);
        lid.quadTo(x, 49.2, x + 3.2, 51.9);
        p.drawPath(lid);
        // A soft shadow of the lower lid.
        p.setPen(QPen(QColor(0xa06a3c), 0.4));
        QPainterPath under;
        under.moveTo(x - 2.6, 53.4);
        under.quadTo(x, 54.6, x + 2.6, 53.4);
        p.drawPath(under);
    }

    // Highlights on the forehead and cheeks.
    p.setPen(QPen(QColor(0xf3d2a0), 0.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath lights;
    lights.moveTo(46.5, 44.3);
    lights.quadTo(49, 43.2, 51.5, 44.3);
    lights.moveTo(42.3, 56.2);
    lights.quadTo(43.8, 57.8, 44.5, 59.5);
    lights.moveTo(55.7, 56.2);
    lights.quadTo(54.2, 57.8, 53.5, 59.5);
    p.drawPath(lights);
}

} // namespace

QImage saviourIcon(int scale)
{
    return supersampled(98, 120, scale, [](QPainter &p) {
        drawFrame(p);
        drawCloth(p);
        // The face and nimbus fill most of the cloth.
        p.translate(49, 58);
        // Transforms act on points in reverse order: the nimbus centre (49, 53) goes to the
        // origin, is scaled, and lands on (49, 58). The nimbus radius grows from 28 to 34.7, and
        // the beard tips come to about y 94.6, above the hem. Anything in frame coordinates has to
        // be drawn before this.
        p.scale(1.24, 1.24);
        p.translate(-49, -53);
        drawNimbus(p);
        drawHead(p);
    });
}

} // namespace artwork
