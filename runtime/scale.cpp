// SPDX-License-Identifier: GPL-3.0-or-later
#include "scale.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {
// The design's screen centre on its 1024 by 868 picture.
constexpr qreal AnchorX = 0.5;
constexpr qreal AnchorY = 384.0 / 868.0;
} // namespace

CanvasMapping CanvasMapping::fit(QSizeF canvas, QSizeF window)
{
    CanvasMapping mapping;
    if (canvas.isEmpty() || window.isEmpty())
        return mapping;
    mapping.scale_ = std::min(window.width() / canvas.width(), window.height() / canvas.height());
    const QSizeF scaled = canvas * mapping.scale_;
    mapping.origin_ = QPointF(std::floor((window.width() - scaled.width()) / 2),
                              std::floor((window.height() - scaled.height()) / 2));
    return mapping;
}

QRectF coverRect(QSizeF picture, QSizeF window)
{
    if (picture.isEmpty() || window.isEmpty())
        return {};
    // The anchor splits the picture into a part above and a part below it
    // (and left and right); each must reach the window's edge on its side.
    const qreal factor = std::max({window.width() / (2 * AnchorX * picture.width()),
                                   window.width() / (2 * (1 - AnchorX) * picture.width()),
                                   window.height() / (2 * AnchorY * picture.height()),
                                   window.height() / (2 * (1 - AnchorY) * picture.height())});
    const QSizeF size = picture * factor;
    const QPointF corner(window.width() / 2 - AnchorX * size.width(), window.height() / 2 - AnchorY * size.height());
    return QRectF(corner, size);
}

QImage readCovering(QImageReader &reader, QSizeF window, qreal devicePixelRatio)
{
    const QSize natural = reader.size();
    const QSizeF device = window * devicePixelRatio;
    if (natural.isEmpty() || device.isEmpty())
        return {};
    const QRectF target = coverRect(QSizeF(natural), device);
    // Whole pixels down: a size just past an eighth of the picture would make
    // the JPEG decoder take its slower path.
    const QSize scaled(int(std::floor(target.width() + 1e-6)), int(std::floor(target.height() + 1e-6)));
    // Only the part inside the window is kept, so a large screen costs one
    // screen of memory, not the whole scaled picture.
    const QRect visible = QRect(QPoint(int(std::floor(-target.left())), int(std::floor(-target.top()))),
                                device.toSize())
                          & QRect(QPoint(0, 0), scaled);
    if (scaled != natural)
        reader.setScaledSize(scaled);
    if (visible.size() != scaled)
        reader.setScaledClipRect(visible);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QCursor scaledCursor(const QString &design, const QString &finer, QPoint hotSpot, qreal deviceScale)
{
    const QPixmap own(design);
    if (deviceScale <= 1 || own.isNull())
        return QCursor(own, hotSpot.x(), hotSpot.y());
    const QPixmap source(finer);
    const QSize size = (QSizeF(own.size()) * deviceScale).toSize();
    const QPixmap scaled = (source.isNull() ? own : source).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QCursor(scaled, qRound(hotSpot.x() * deviceScale), qRound(hotSpot.y() * deviceScale));
}

} // namespace runtime
