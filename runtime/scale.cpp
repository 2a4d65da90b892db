// SPDX-License-Identifier: GPL-3.0-or-later
#include "scale.h"

#include "jpegdecode.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {
// The design's screen centre on its 1024 by 868 picture.
constexpr qreal AnchorX = 0.5;
constexpr qreal AnchorY = 384.0 / 868.0;
bool hasTransparentPixels(const QImage &premultiplied)
{
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(premultiplied.constScanLine(y));
        if (std::any_of(row, row + premultiplied.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return true;
    }
    return false;
}

// The reduction by which a JPEG's decoder alone brings the picture's part
// `cut` to `clip`'s size, on whole pixels of the reduced picture; 0 where
// it takes a resampling after the decoder.
int decoderReduction(QRect cut, QSize clip)
{
    for (const int reduction : {1, 2, 4, 8}) {
        if (cut.size() == clip * reduction && cut.left() % reduction == 0 && cut.top() % reduction == 0)
            return reduction;
    }
    return 0;
}

// A colour JPEG whose decoder alone reaches the plan is decoded straight into
// three bytes a pixel; anything else gives a null image and is Qt's reader's,
// which is left where it was.
QImage readJpegAsKept(QImageReader &reader, const CoverPlan &plan)
{
    QIODevice *device = reader.device();
    if (reader.format() != "jpeg" || !device || device->isSequential()
        || (reader.autoTransform() && reader.transformation() != QImageIOHandler::TransformationNone))
        return {};
    const QSize natural = reader.size();
    const QRect cut = !plan.cut.isEmpty() ? plan.cut
                      : plan.decoded == natural ? plan.clip
                                                : QRect();
    const int reduction = decoderReduction(cut, plan.clip.size());
    if (reduction == 0)
        return {};
    // The bytes are read where they lie: a buffer's own, a file's (or a
    // built-in resource's) mapped; only a file that cannot be mapped is
    // read into memory.
    QByteArray bytes;
    const qint64 at = device->pos();
    if (auto *buffer = qobject_cast<QBuffer *>(device)) {
        bytes = buffer->data();
    } else if (auto *file = qobject_cast<QFile *>(device)) {
        if (const uchar *mapped = file->map(0, file->size()))
            bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file->size());
        else if (file->seek(0))
            bytes = file->readAll();
    }
    device->seek(at);
    return decodeJpegRgb888(bytes, reduction, QRect(cut.topLeft() / reduction, plan.clip.size()));
}

} // namespace

QImage keptForm(QImage picture)
{
    // Every decoder gives 8 bits a channel at most, so three bytes hold an
    // opaque picture whole. The conversions happen in the decoded image's own
    // memory where Qt can (a JPEG's four-byte frame shrinks to three), so no
    // second frame of the window's size is made.
    if (picture.hasAlphaChannel()) {
        picture = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (hasTransparentPixels(picture))
            return picture;
    }
    return std::move(picture).convertToFormat(QImage::Format_RGB888);
}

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

CoverPlan coverPlan(QSize natural, QSizeF device)
{
    if (natural.isEmpty() || device.isEmpty())
        return {};
    const QRectF target = coverRect(QSizeF(natural), device);
    const QSize window = device.toSize();
    const qreal factor = target.width() / natural.width();
    // The part of the picture the window shows, in the picture's own pixels.
    const QRectF shown(-target.left() / factor, -target.top() / factor, window.width() / factor,
                       window.height() / factor);
    if (factor > 1) {
        // On whole pixels outwards.
        const QRect clip = shown.toAlignedRect() & QRect(QPoint(0, 0), natural);
        return {natural, clip, shown.translated(-QPointF(clip.topLeft())), {}};
    }
    // Whole pixels down: a size just past an eighth of the picture would make
    // the JPEG decoder take its slower path.
    const QSize scaled(int(std::floor(target.width() + 1e-6)), int(std::floor(target.height() + 1e-6)));
    const QRect clip =
        QRect(QPoint(int(std::floor(-target.left())), int(std::floor(-target.top()))), window) & QRect(QPoint(0, 0), scaled);
    // Where the window's part of the picture has its edges on whole pixels
    // (the shipped picture on a screen of 1920 or 2560 by 1080 or 1440), it
    // is cut before it is scaled: no row below the window is read, and a
    // JPEG at a half, a quarter or an eighth is only reduced by its decoder.
    // Scaled whole first, a picture 1627.5 rows high at half its size was
    // decoded at 1628 rows and resampled whole to 1627, a squash of a row and
    // two more images of the picture's size.
    const QRect cut = shown.toRect();
    const bool whole = std::abs(shown.left() - cut.left()) < 1e-6 && std::abs(shown.top() - cut.top()) < 1e-6
                       && std::abs(shown.right() - (cut.left() + cut.width())) < 1e-6
                       && std::abs(shown.bottom() - (cut.top() + cut.height())) < 1e-6;
    const bool cutFirst = factor < 1 && whole && clip.size() == window && QRect(QPoint(0, 0), natural).contains(cut);
    return {scaled, clip, QRectF(QPointF(0, 0), QSizeF(clip.size())), cutFirst ? cut : QRect()};
}

QImage readCovering(QImageReader &reader, QSizeF window, qreal devicePixelRatio)
{
    const QSize natural = reader.size();
    const QSizeF device = window * devicePixelRatio;
    const CoverPlan plan = coverPlan(natural, device);
    if (plan.clip.isEmpty())
        return {};
    // A decoder that cannot scale reads the picture whole first; the
    // reader's limit bounds that image too, and a picture past it is refused
    // like a broken file.
    const QSize whole = !plan.cut.isEmpty()
                            ? (reader.supportsOption(QImageIOHandler::ClipRect) ? plan.cut.size() : natural)
                            : (reader.supportsOption(QImageIOHandler::ScaledSize) ? plan.decoded : natural);
    constexpr qint64 BytesPerPixel = 4;
    const qint64 limit = qint64(reader.allocationLimit()) * 1024 * 1024;
    if (limit > 0 && qint64(whole.width()) * whole.height() * BytesPerPixel > limit)
        return {};
    QImage image = readJpegAsKept(reader, plan);
    if (image.isNull()) {
        if (!plan.cut.isEmpty()) {
            reader.setClipRect(plan.cut);
            reader.setScaledSize(plan.clip.size());
        } else {
            if (plan.decoded != natural)
                reader.setScaledSize(plan.decoded);
            if (plan.clip.size() != plan.decoded)
                reader.setScaledClipRect(plan.clip);
        }
        image = reader.read();
    }
    if (image.isNull() || image.size() != plan.clip.size())
        return {};
    const QSize shown = device.toSize();
    if (plan.source != QRectF(image.rect()) || image.size() != shown) {
        // The stretch of a picture smaller than the window, drawn into one
        // frame of the window's size.
        QImage stretched(shown, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB888);
        stretched.fill(Qt::transparent);
        QPainter painter(&stretched);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(stretched.rect()), image, plan.source);
        painter.end();
        image = std::move(stretched);
    }
    image = keptForm(std::move(image));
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
