// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/jpegdecode.h"

#include <QImage>
#include <QSize>

#include <mutex>

namespace runtime {

// The window's surface lent to the background's decoder before the first
// paint: the decoder's thread writes each row of the picture there as the
// surface keeps it (four bytes a pixel, 0xffRRGGBB), while the window waits
// for the picture, and the first paint draws only the rows decoded before the
// surface was lent, and what lies over the picture. The window takes the
// surface back before anything else may touch it; no row is written after
// that. A picture the window keeps in another form than the one decoded
// (stretched, or at another pixel ratio) is drawn as ever.
class SurfaceAhead final : public RowSink {
public:
    // `bits`: `size` pixels of four bytes, `bytesPerLine` apart.
    void lend(uchar *bits, qsizetype bytesPerLine, QSize size);
    // No row is written once this returns.
    void withdraw();

    // A row of an opaque picture of three bytes a pixel, on the decoder's thread.
    void rowDecoded(const QImage &image, int y) override;
    // The decoder's work ended with `picture`, as the window will keep it:
    // the surface holds its rows from the first written on, if they all came
    // from it.
    void finish(const QImage &picture);

    // The first of the rows of `picture` that the surface at `bits` holds to
    // its bottom, or the picture's height; the first paint asks, once.
    int takeHeldFrom(const QImage &picture, const void *bits);

private:
    std::mutex mutex_;
    uchar *bits_ = nullptr;  // the surface, while lent
    qsizetype bytesPerLine_ = 0;
    QSize size_;
    // The rows written since the surface was lent, in order, and the pixels
    // of the picture they came from.
    const uchar *source_ = nullptr;
    int firstRow_ = -1;
    int nextRow_ = 0;
    // What the surface holds: the picture's cache key, the surface, the rows.
    qint64 heldKey_ = 0;
    const uchar *heldBits_ = nullptr;
    int heldFrom_ = 0;
};

} // namespace runtime
