// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QImageReader;

namespace runtime {

// The one mapping from the design's canvas to a window: the canvas keeps its
// proportions, is scaled by one factor to fit the window, and is centred in
// it. Positions on the canvas are in design pixels (twips / twipsPerPixel).
class CanvasMapping {
public:
    CanvasMapping() = default;  // the canvas as it is, at the window's corner
    static CanvasMapping fit(QSizeF canvas, QSizeF window);

    qreal scale() const { return scale_; }
    // Where the canvas's top-left corner lies in the window, on whole pixels
    // so that a scale of 1 draws exactly as the design.
    QPointF origin() const { return origin_; }

    QPointF toWindow(QPointF canvas) const { return origin_ + canvas * scale_; }
    QRectF toWindow(const QRectF &canvas) const
    {
        return QRectF(toWindow(canvas.topLeft()), canvas.size() * scale_);
    }
    QPointF toCanvas(QPointF window) const { return (window - origin_) / scale_; }
    // The whole window seen from the canvas: wider or taller than the canvas
    // where the window's shape differs from the design's.
    QRectF windowInCanvas(QSizeF window) const
    {
        return QRectF(toCanvas(QPointF(0, 0)), window / scale_);
    }

    bool operator==(const CanvasMapping &) const = default;

private:
    qreal scale_ = 1;
    QPointF origin_;
};

// Where a background picture of `picture` pixels goes so that it covers a
// window of `window` pixels with no bare band, keeping its aspect ratio: the
// point at the middle of its width and 384/868 of its height (the centre of
// the design's screen on the design's picture) lands on the window's centre.
// The design picture on the design screen stays exactly where it is.
QRectF coverRect(QSizeF picture, QSizeF window);

// How a picture of `natural` pixels is read to cover `device` pixels. It is
// decoded at `decoded`, never larger than the picture itself: a picture
// smaller than the window is decoded at its own size and only its part that
// shows is stretched when drawn, so a few bytes that declare a thin strip
// never become a scaled image of gigabytes. Of the decoded image only `clip`
// is kept; `source`, in the clip's pixels, is what lands on the whole window.
// Where the window's part of the picture has edges on whole pixels of the
// picture, that part, `cut`, is cut from the picture before it is scaled to
// the clip's size; otherwise `cut` is empty and the picture is scaled whole.
struct CoverPlan {
    QSize decoded;
    QRect clip;
    QRectF source;
    QRect cut;
};
CoverPlan coverPlan(QSize natural, QSizeF device);

// A picture in the form a window keeps it in to draw it again and again:
// three bytes a pixel where it is opaque, a quarter less than the painter's
// own four; premultiplied where some pixel lets the window colour through.
// What it shows is the same, pixel for pixel.
QImage keptForm(QImage picture);

// Reads a picture for a window of `window` logical pixels at `devicePixelRatio`,
// decoded at the size it is shown at (or its own size, if that is smaller) and
// cut to what the window shows: the result covers the window exactly (it is
// drawn at the window's corner), in its kept form. A picture that cannot be
// read, or whose decoded size would pass the reader's allocation limit, gives
// a null image.
QImage readCovering(QImageReader &reader, QSizeF window, qreal devicePixelRatio);

// A cursor drawn for a window at `deviceScale` device pixels to a design
// pixel: the design's own picture at a scale of 1 or less, else the finer one
// brought to the size needed. The hot spot is in design pixels.
QCursor scaledCursor(const QString &design, const QString &finer, QPoint hotSpot, qreal deviceScale);

} // namespace runtime
