// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include "paint.h"
#include "runtime/palette.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace artwork {

namespace {

// Two beamed eighth notes filling `box`, heads at the bottom.
QPainterPath beamedNotes(const QRectF &box)
{
    const double w = box.width(), h = box.height();
    // Sizes are fractions of the box, so the notes keep their proportions in any box. In the
    // badge's 27 by 31 box a head is about 5.1 by 3.7 in radius and a stem 2.3 wide.
    const double headRx = w * 0.19, headRy = h * 0.12, stem = w * 0.085;
    QPainterPath path;
    // Heads, stems and beam overlap. Under the default odd-even rule the doubly covered areas
    // would turn into holes; winding fill keeps them solid until simplified() merges the parts
    // into one outline.
    path.setFillRule(Qt::WindingFill);
    struct Head { double cx, cy; };
    const Head heads[] = {{box.left() + headRx + 0.5, box.bottom() - headRy * 1.1},
                          {box.right() - headRx - 0.5, box.bottom() - headRy * 1.1 - h * 0.1}};
    // The second stem top is a tenth of the height above the first, just as the second head is, so
    // both stems are equally long and the beam slopes with the heads.
    const double stemTops[] = {box.top() + h * 0.12, box.top() + h * 0.02};
    for (int i = 0; i < 2; ++i) {
        QPainterPath head;
        head.addEllipse(QPointF(0, 0), headRx, headRy);
        QTransform tilt;
        // The last transform added is applied first: the head turns about its own centre at the
        // origin and is then moved into place. Swapping the two calls would swing it away from its
        // spot.
        tilt.translate(heads[i].cx, heads[i].cy);
        tilt.rotate(-22);
        path.addPath(tilt.map(head));
        // The stem's right edge stays just inside the tilted head's right side, so the two join
        // without a step.
        const double stemX = heads[i].cx + headRx * 0.92 - stem;
        path.addRect(QRectF(stemX, stemTops[i], stem, heads[i].cy - stemTops[i] - headRy * 0.2));
    }
    // The beam joins the stem tops, a little thicker than a stem.
    const double beam = h * 0.14;
    // From the left edge of the first stem to the right edge of the second, so the beam covers
    // both stem tops completely.
    const double x0 = heads[0].cx + headRx * 0.92 - stem, x1 = heads[1].cx + headRx * 0.92;
    QPolygonF beamShape({QPointF(x0, stemTops[0]), QPointF(x1, stemTops[1]),
                         QPointF(x1, stemTops[1] + beam), QPointF(x0, stemTops[0] + beam)});
    path.addPolygon(beamShape);
    // addPolygon leaves the outline open, so it is closed here.
    path.closeSubpath();
    return path.simplified();
}

// A single eighth note filling `box`.
QPainterPath eighthNote(const QRectF &box)
{
    const double w = box.width(), h = box.height();
    // The stem never gets thinner than 1.6, so it stays visible in a narrow box. The cursor's box
    // is 12 wide, which gives 1.68, just above that floor.
    const double headRx = w * 0.34, headRy = h * 0.17, stem = std::max(1.6, w * 0.14);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const QPointF headCentre(box.left() + headRx + 0.3, box.bottom() - headRy - 0.3);
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), headRx, headRy);
    QTransform tilt;
    tilt.translate(headCentre.x(), headCentre.y());
    tilt.rotate(-22);
    path.addPath(tilt.map(head));
    const double stemX = headCentre.x() + headRx * 0.9 - stem;
    path.addRect(QRectF(stemX, box.top(), stem, headCentre.y() - box.top()));
    // The flag curls down to the right of the stem.
    QPainterPath flag;
    // The flag starts at the stem's left edge and overlaps its top three tenths, so the merged
    // outline has no seam between them.
    flag.moveTo(stemX, box.top());
    flag.lineTo(stemX + stem, box.top());
    flag.cubicTo(stemX + stem + w * 0.1, box.top() + h * 0.22, box.right() + w * 0.05, box.top() + h * 0.26,
                 box.right() - w * 0.06, box.top() + h * 0.55);
    flag.cubicTo(box.right() - w * 0.1, box.top() + h * 0.36, stemX + stem + w * 0.05, box.top() + h * 0.34,
                 stemX + stem, box.top() + h * 0.3);
    flag.lineTo(stemX, box.top() + h * 0.3);
    flag.closeSubpath();
    path.addPath(flag);
    return path.simplified();
}

} // namespace

// Paints from back to front in design pixels: the body, waves and gloss clipped to it, two rims,
// and the notes over their shadow.
QImage musicBadge(int scale)
{
    return supersampled(61, 50, scale, [](QPainter &p) {
        const QRectF badge(1.0, 1.0, 59.0, 48.0);
        QPainterPath shape;
        shape.addRoundedRect(badge, 12, 12);

        QLinearGradient sea(0, badge.top(), 0, badge.bottom());
        // QColor ignores the alpha byte of a number given this way, so these six-digit colours are
        // opaque.
        sea.setColorAt(0, QColor(0x5b9dd0));
        sea.setColorAt(0.55, QColor(0x2c6aa3));
        sea.setColorAt(1, QColor(0x184a7a));
        p.setPen(Qt::NoPen);
        p.setBrush(sea);
        p.drawPath(shape);

        p.save();
        p.setClipPath(shape);
        // Two swells across the foot of the badge.
        for (int i = 0; i < 2; ++i) {
            QPainterPath wave;
            const double y = 38 + i * 5.5;
            wave.moveTo(-2, y);
            for (int k = 0; k < 4; ++k) {
                // Four arches of 17 run from -2 to 66, past both sides of the badge, and the clip
                // trims them. Control points 4 above the base line lift a cubic by three quarters
                // of that, so the crests rise 3 pixels.
                const double x = -2 + k * 17;
                wave.cubicTo(x + 5, y - 4, x + 11, y - 4, x + 17, y);
            }
            wave.lineTo(64, 52);
            wave.lineTo(-2, 52);
            wave.closeSubpath();
            QColor c(i == 0 ? 0x6fb2de : 0x3f86c0);
            c.setAlphaF(i == 0 ? 0.55f : 0.8f);
            p.setBrush(c);
            p.drawPath(wave);
        }
        // A soft gloss on the upper half.
        QLinearGradient gloss(0, badge.top(), 0, badge.top() + 22);
        gloss.setColorAt(0, QColor(255, 255, 255, 90));
        gloss.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(gloss);
        // The gloss fades out at y 23 and this shape ends at 22.5, so its lower edge leaves no
        // visible line.
        p.drawRoundedRect(QRectF(4, 2.5, 53, 20), 10, 10);
        p.restore();

        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xe8c96f), 1.8));
        // The 1.8 wide pen on an outline inset by 0.4 reaches 0.5 outside the badge, so the clip
        // has to be gone by now. Each corner radius shrinks by the inset, 12 to 11.6 and 10.4, to
        // keep the corners concentric.
        p.drawRoundedRect(badge.adjusted(0.4, 0.4, -0.4, -0.4), 11.6, 11.6);
        p.setPen(QPen(QColor(0x0f3558), 0.8));
        p.drawRoundedRect(badge.adjusted(1.6, 1.6, -1.6, -1.6), 10.4, 10.4);

        const QPainterPath notes = beamedNotes(QRectF(17, 8, 27, 31));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(8, 30, 55, 120));
        // The shadow is the same outline moved right and down; it has to come before the notes,
        // which cover most of it.
        p.drawPath(notes.translated(1.0, 1.2));
        // Spans the height of the notes' box, 8 to 39; move the two together.
        QLinearGradient gold(0, 8, 0, 39);
        gold.setColorAt(0, QColor(0xfff6d6));
        gold.setColorAt(1, QColor(0xf0d27e));
        p.setBrush(gold);
        p.drawPath(notes);
    });
}

// Layers go from back to front, and each hides the loose ends of the one before: the hull covers
// the feet of the masts, and the water covers the bottom of the hull.
QImage sailingShip(int scale)
{
    return supersampled(91, 71, scale, [](QPainter &p) {
        const QColor rope(0x5b4630);
        // Masts, bowsprit and stays behind the sails; the bow is on the right.
        p.setPen(QPen(QColor(0x6b4426), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(36, 50), QPointF(36, 6));
        p.drawLine(QPointF(58, 50), QPointF(58, 11));
        p.drawLine(QPointF(76, 46), QPointF(89, 40.5));
        p.setPen(QPen(rope, 0.6));
        p.drawLine(QPointF(36, 6), QPointF(58, 11));
        p.drawLine(QPointF(58, 11), QPointF(89, 40.5));

        QLinearGradient canvas;
        auto sail = [&](const QPainterPath &path, double from, double to) {
            // One gradient serves every sail. Only its ends move, light at the first edge and
            // darker at the second; setting a stop again at the same position replaces it.
            canvas.setStart(from, 0);
            canvas.setFinalStop(to, 0);
            canvas.setColorAt(0, QColor(0xfffdf6));
            canvas.setColorAt(1, QColor(0xe4d7ba));
            p.setPen(QPen(QColor(0x9a8562), 0.8));
            p.setBrush(canvas);
            p.drawPath(path);
        };
        // Gaff sails set aft of each mast, bellied by the wind.
        struct Gaff { double mast, top, reach; };
        constexpr Gaff Gaffs[] = {{36, 9, 22}, {58, 14, 19}};
        for (const Gaff &g : Gaffs) {
            // For the first sail the mast at 36 and a reach of 22 put the clew at 14 and the peak
            // at 17. The second sail's clew is at 39, clear of the first mast.
            const double peak = g.mast - g.reach + 3, clew = g.mast - g.reach;
            QPainterPath s;
            s.moveTo(g.mast - 1, g.top);
            s.lineTo(peak, g.top + 5);
            // The control point lies 3 beyond the clew, which pulls the free edge outwards into a
            // belly.
            s.quadTo(clew - 3, g.top + 20, clew, 44.5);
            s.quadTo(g.mast - g.reach * 0.5, 46.5, g.mast - 1, 44.5);
            s.closeSubpath();
            sail(s, g.mast, clew);
            // Seams across the canvas.
            p.setPen(QPen(QColor(0xcbbb98), 0.5));
            // Both ends of a seam move down by the same fraction and would meet the foot at 44.5
            // when f is 1. On the first sail 0.33 gives about 20.7 at the mast and 24.1 at the
            // outer edge. The pen is set anew because sail() leaves its own behind.
            for (double f : {0.33, 0.66})
                p.drawLine(QPointF(g.mast - 1, g.top + (44.5 - g.top) * f),
                           QPointF(peak - 2.5 * f, g.top + 5 + (39.5 - g.top) * f));
            // The boom under the sail.
            p.setPen(QPen(QColor(0x6b4426), 1.1, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(g.mast, 45), QPointF(clew - 1, 44.2));
        }
        QPainterPath jib;
        jib.moveTo(59.5, 14);
        jib.quadTo(78, 25, 86, 41.5);
        jib.lineTo(60.5, 44.5);
        jib.closeSubpath();
        sail(jib, 60, 86);

        // A red pennant streaming forward from the main top.
        QPainterPath pennant;
        pennant.moveTo(36, 5);
        pennant.quadTo(41, 3.5, 47, 6);
        pennant.quadTo(41, 6.5, 36, 8.5);
        pennant.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd23a30));
        p.drawPath(pennant);

        // The hull: dark timber, a cream strake and a red boot top.
        QPainterPath hull;
        hull.moveTo(10, 44);
        hull.lineTo(80, 45);
        hull.quadTo(77, 55, 66, 58.5);
        hull.lineTo(24, 58.5);
        hull.quadTo(14, 54, 10, 44);
        hull.closeSubpath();
        QLinearGradient timber(0, 44, 0, 59);
        timber.setColorAt(0, QColor(0x8a4a26));
        timber.setColorAt(1, QColor(0x4f2712));
        p.setBrush(timber);
        p.setPen(QPen(QColor(0x3a1c0c), 0.8));
        p.drawPath(hull);
        p.save();
        // The bands below are plain rectangles across the whole picture; the clip gives them the
        // shape of the hull.
        p.setClipPath(hull);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xefd9a2));
        p.drawRect(QRectF(0, 47.2, 91, 2.2));
        p.setBrush(QColor(0xc23a2c));
        p.drawRect(QRectF(0, 55.5, 91, 4));
        p.setBrush(QColor(0x3a1c0c));
        // Five portholes, centred on the strake at 47.2 + 1.1 = 48.3. Steps of 8 are exact in a
        // double, so the one at 62 is not lost to rounding.
        for (double x = 30; x <= 62; x += 8)
            p.drawEllipse(QPointF(x, 48.3), 0.9, 0.9);
        p.restore();

        // The sea: a rolling wave with a foam crest, over the foot of the hull.
        QPainterPath water;
        water.moveTo(1, 59);
        water.cubicTo(12, 52, 22, 53, 32, 57);
        water.cubicTo(44, 62, 52, 54, 62, 55);
        water.cubicTo(72, 56, 80, 52, 90, 56);
        water.lineTo(90, 64);
        water.quadTo(45, 71, 1, 64);
        water.closeSubpath();
        QLinearGradient deep(0, 52, 0, 70);
        deep.setColorAt(0, QColor(0x4f9ad1));
        deep.setColorAt(1, QColor(0x1b5a92));
        p.setPen(Qt::NoPen);
        p.setBrush(deep);
        p.drawPath(water);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xf4fbff), 1.6, Qt::SolidLine, Qt::RoundCap));
        QPainterPath crest;
        // Follows the top edge of the water, with the same control points, so a change to one
        // belongs in the other. The ends are 1 further in, which keeps the round caps of 0.8
        // within the water.
        crest.moveTo(2, 59);
        crest.cubicTo(12, 52, 22, 53, 32, 57);
        crest.cubicTo(44, 62, 52, 54, 62, 55);
        crest.cubicTo(72, 56, 80, 52, 89, 56);
        p.drawPath(crest);
        p.setPen(QPen(QColor(0xa8d4f0), 0.9, Qt::SolidLine, Qt::RoundCap));
        QPainterPath swell;
        swell.moveTo(8, 64);
        swell.cubicTo(20, 61, 30, 62, 40, 64.5);
        swell.moveTo(52, 63.5);
        swell.cubicTo(62, 61, 72, 61, 84, 62.5);
        p.drawPath(swell);
    });
}

QImage painterPalette(int scale)
{
    return supersampled(61, 50, scale, [](QPainter &p) {
        // The board: an oval with a notch for the brushes and a thumb hole.
        QPainterPath board;
        board.addEllipse(QRectF(1.2, 2.0, 58.6, 46.0));
        QPainterPath notch;
        // Centred just beyond the board's right edge at 59.8, so only its left part bites into the
        // board.
        notch.addEllipse(QPointF(60, 33), 9, 6.5);
        QPainterPath thumb;
        thumb.addEllipse(QPointF(44.5, 29), 4.2, 3.6);
        // Cutting the shapes out, rather than painting over them, leaves them transparent and lets
        // the board's pen trace their edges too.
        board = board.subtracted(notch).subtracted(thumb);

        QLinearGradient wood(0, 2, 40, 48);
        wood.setColorAt(0, QColor(0xf6dfae));
        wood.setColorAt(1, QColor(0xd3a766));
        p.setPen(QPen(QColor(0x8a5a2b), 1.1));
        p.setBrush(wood);
        p.drawPath(board);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 150, 90, 90), 0.6));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right: this one
        // starts at 200 degrees and spans 110, along the lower left.
        p.drawArc(QRectF(8, 9, 38, 30), 200 * 16, 110 * 16);

        // The sixteen console colours in their index order, round the rim and
        // then an inner arc.
        struct Ring { double rx, ry, from, to; int count; };
        // The counts must add up to the sixteen palette entries, as index runs on from the first
        // ring into the second. The gap from 330 round to 55 degrees leaves the right side free
        // for the thumb hole and notch.
        constexpr Ring Rings[] = {{22.5, 17.0, 55, 330, 10}, {11.5, 8.0, 95, 320, 6}};
        constexpr QPointF Centre(29.2, 25.0);
        int index = 0;
        for (const Ring &ring : Rings) {
            for (int i = 0; i < ring.count; ++i, ++index) {
                // Dividing by count - 1 puts a dab on both end angles, in steps of about 30.6
                // degrees outside and 45 inside. A ring needs at least two dabs, or this divides
                // by zero. With y pointing down, angles grow clockwise.
                const double angle =
                    (ring.from + (ring.to - ring.from) * i / (ring.count - 1)) * std::numbers::pi / 180;
                const QPointF at(Centre.x() + ring.rx * std::cos(angle), Centre.y() + ring.ry * std::sin(angle));
                const QColor paint(QRgb(runtime::ConsolePalette[index]));
                // A rim darker than its own paint keeps pale dabs distinct from the wood.
                p.setPen(QPen(mix(paint, Qt::black, 0.45), 0.7));
                p.setBrush(paint);
                QPainterPath dab;
                dab.addEllipse(at, 3.5, 3.1);
                p.drawPath(dab);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 110));
                p.drawEllipse(at + QPointF(-1.1, -1.1), 1.0, 0.8);
            }
        }
    });
}

// Works at the output size instead of through supersampled(), whose averaging would soften the
// arrow. The arrow serves first as a mask for its rim, then as the picture laid over it.
QImage musicCursor(int scale)
{
    const int size = 32 * scale;
    // The arrow is filled without antialiasing so its tip is solid pixels at
    // the hot spot; the white rim is the arrow grown by one design pixel,
    // rounded at larger scales.
    QImage arrow = transparentImage(size, size);
    {
        QPainter p(&arrow);
        p.scale(scale, scale);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(1, 17.5), QPointF(5, 13.8), QPointF(8, 20.5),
                                 QPointF(10.8, 19.4), QPointF(7.9, 12.6), QPointF(13, 12.6)}));
    }
    // At scale 1 this is 2, so a diagonal neighbour (1 + 1) counts. At scale 3 it is 12: an offset
    // of 3 and 1 gives 10 and counts, 3 and 2 gives 13 and does not, which rounds the corners.
    const int reach = scale * (scale + 1); // squared; a full 3 by 3 square at scale 1
    QImage image = transparentImage(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool near = false;
            // Looks for any arrow pixel within reach and stops at the first. The valid() test
            // comes before pixel(), as the search runs over the image's edges.
            for (int dy = -scale; dy <= scale && !near; ++dy)
                for (int dx = -scale; dx <= scale && !near; ++dx)
                    near = dx * dx + dy * dy <= reach && arrow.valid(x + dx, y + dy)
                           && qAlpha(arrow.pixel(x + dx, y + dy)) > 0;
            if (near)
                image.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
    QPainter p(&image);
    // Drawn before the scale is set, so the arrow's pixels, already at output size, are copied one
    // to one.
    p.drawImage(0, 0, arrow);

    prepare(p);
    p.scale(scale, scale);
    const QPainterPath note = eighthNote(QRectF(15.5, 12, 12, 17.5));
    // Half of the 2.6 wide stroke falls outside the outline, which leaves a white rim of 1.3 once
    // the black note is on top.
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(note);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(note);
    // Painting has to be finished before the image is read for the conversion.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace artwork
