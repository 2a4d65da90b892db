// SPDX-License-Identifier: GPL-3.0-or-later
#include "emblem.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace artwork {

namespace {

constexpr QRgb Navy = 0x163a68;
constexpr QRgb Scarlet = 0xd3302a;

int snap(double v) { return int(std::lround(v)); }

// At 16 pixels the anchor is set pixel by pixel: ring, stock, shank and the
// arms with their flukes. Rows start at the top of the page's body.
constexpr const char *SmallAnchor[] = {
    "    ###    ",
    "    # #    ",
    "  #######  ",
    "     #     ",
    " #   #   # ",
    "###  #  ###",
    " ##  #  ## ",
    "   #####   ",
};

} // namespace

QImage emblem(int size)
{
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    const double s = size;

    // Whole-pixel page edges keep the outline crisp at 16 and 24 pixels.
    const bool small = size <= 16;
    const int line = std::max(1, snap(s / 22));
    const int left = std::max(1, snap(s * 0.09));
    // An odd page width at 16 pixels puts the anchor on a middle column.
    const int right = small ? size : size - left;
    const int top = small ? 1 : snap(s * 0.11);
    const int bottom = small ? size : size - std::max(1, snap(s * 0.05));
    const int headerBottom = top + line + std::max(3, snap(s * 0.18));
    const double radius = size < 24 ? 1.0 : s * 0.08;

    const QRectF page(left, top, right - left, bottom - top);
    // A soft drop shadow once there is room for one.
    if (size >= 48) {
        QImage shadow = transparentImage(size, size);
        {
            QPainter sp(&shadow);
            prepare(sp);
            sp.setPen(Qt::NoPen);
            sp.setBrush(QColor(0, 20, 50, 90));
            sp.drawRoundedRect(page.translated(0, s * 0.02), radius, radius);
        }
        blur(shadow, std::max(2, size / 40));
        p.drawImage(0, 0, shadow);
    }
    p.setBrush(QColor(Navy));
    p.drawRoundedRect(page, radius, radius);
    const QRectF inner = page.adjusted(line, line, -line, -line);
    const double innerRadius = std::max(0.0, radius - line);
    QLinearGradient paper(0, inner.top(), 0, inner.bottom());
    paper.setColorAt(0, QColor(0xffffff));
    paper.setColorAt(1, QColor(size >= 32 ? 0xe4f0fa : 0xffffff));
    p.setBrush(paper);
    p.drawRoundedRect(inner, innerRadius, innerRadius);

    // The red header of the page.
    p.save();
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, innerRadius, innerRadius);
    p.setClipPath(innerPath);
    QLinearGradient band(0, inner.top(), 0, headerBottom);
    band.setColorAt(0, QColor(size >= 32 ? 0xe8524a : Scarlet));
    band.setColorAt(1, QColor(Scarlet));
    p.setBrush(band);
    p.drawRect(QRectF(inner.left(), inner.top(), inner.width(), headerBottom - inner.top()));
    // At 16 pixels the red meets the white directly, leaving room for the anchor.
    if (!small) {
        p.setBrush(QColor(Navy));
        p.drawRect(QRectF(inner.left(), headerBottom, inner.width(), line));
    }
    p.restore();

    // Two binding rings over the top edge.
    const int ringWidth = std::max(1, snap(s / 14));
    const int ringTop = std::max(0, top - std::max(1, snap(s * 0.07)));
    const int ringBottom = top + std::max(2, snap(s * 0.1));
    for (double at : {0.3, 0.7}) {
        const int x = snap(s * at) - ringWidth / 2;
        p.setBrush(QColor(Navy));
        p.drawRoundedRect(QRectF(x, ringTop, ringWidth, ringBottom - ringTop), ringWidth / 2.0,
                          ringWidth / 2.0);
    }

    // The anchor, centred in the body of the page.
    const double cx = s / 2;
    const double bodyTop = headerBottom + (small ? 0 : line);
    const double bodyHeight = inner.bottom() - bodyTop;
    const double stroke = size <= 24 ? 2 : (size <= 32 ? 2.5 : s * 0.075);
    const double ringY = bodyTop + bodyHeight * 0.2;
    const double ringR = std::max(2.0, bodyHeight * 0.1);
    const double stockY = ringY + ringR + stroke * 0.9;
    const double crownY = inner.bottom() - std::max(1.5, bodyHeight * 0.12);
    const double armSpan = (inner.width()) * 0.33;
    const double tipY = crownY - bodyHeight * 0.34;
    const QColor anchor(Navy);

    if (small) {
        p.end();
        const int width = int(std::char_traits<char>::length(SmallAnchor[0]));
        const int x0 = int(inner.left() + (inner.width() - width) / 2);
        const int y0 = int(bodyTop + (bodyHeight - std::size(SmallAnchor)) / 2);
        for (int row = 0; row < int(std::size(SmallAnchor)); ++row)
            for (int col = 0; col < width; ++col)
                if (SmallAnchor[row][col] == '#')
                    image.setPixel(x0 + col, y0 + row, QColor(Navy).rgba());
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(anchor, stroke * 0.75));
    p.drawEllipse(QPointF(cx, ringY), ringR, ringR);
    p.setPen(QPen(anchor, stroke, Qt::SolidLine, Qt::FlatCap));
    // The shank from the ring to the crown.
    p.drawLine(QPointF(cx, ringY + ringR), QPointF(cx, crownY));
    // The stock across the top.
    p.setPen(QPen(anchor, stroke * 0.8, Qt::SolidLine, Qt::RoundCap));
    const double stockHalf = armSpan * 0.62;
    p.drawLine(QPointF(cx - stockHalf, stockY), QPointF(cx + stockHalf, stockY));
    // The arms sweep from the crown up to the flukes.
    QPainterPath arms;
    arms.moveTo(cx - armSpan, tipY);
    arms.quadTo(cx - armSpan * 0.85, crownY + stroke * 0.2, cx, crownY);
    arms.quadTo(cx + armSpan * 0.85, crownY + stroke * 0.2, cx + armSpan, tipY);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(anchor, stroke * 0.8, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(arms);
    // Flukes: small arrowheads at the tips.
    p.setPen(Qt::NoPen);
    p.setBrush(anchor);
    const double fluke = std::max(1.6, stroke * 1.1);
    for (int side : {-1, 1}) {
        const double x = cx + side * armSpan;
        p.drawPolygon(QPolygonF({QPointF(x, tipY - fluke * 1.1),
                                 QPointF(x - side * fluke * 1.0, tipY + fluke * 0.5),
                                 QPointF(x + side * fluke * 0.7, tipY + fluke * 0.6)}));
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace artwork
