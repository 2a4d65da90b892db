// SPDX-License-Identifier: GPL-3.0-or-later
#include "surfaceahead.h"

#include <QRgb>

namespace runtime {

void SurfaceAhead::lend(uchar *bits, qsizetype bytesPerLine, QSize size)
{
    const std::lock_guard lock(mutex_);
    bits_ = bits;
    bytesPerLine_ = bytesPerLine;
    size_ = size;
    // Forgets the previous run and its held claim, so rows written to an earlier surface can't be
    // reported for this one.
    source_ = nullptr;
    firstRow_ = -1;
    nextRow_ = 0;
    heldKey_ = 0;
    heldBits_ = nullptr;
}

void SurfaceAhead::withdraw()
{
    const std::lock_guard lock(mutex_);
    // Taking the mutex waits out a row still being copied. The held claim stays, so takeHeldFrom
    // can still answer afterwards, but finish must run before this.
    bits_ = nullptr;
}

void SurfaceAhead::rowDecoded(const QImage &image, int y)
{
    const std::lock_guard lock(mutex_);
    if (!bits_ || image.size() != size_ || image.format() != QImage::Format_RGB888)
        return;
    if (firstRow_ < 0) {
        source_ = image.constBits();
        firstRow_ = nextRow_ = y;
    }
    // Rows come in order, from one picture; any other ends the run.
    if (image.constBits() != source_ || y != nextRow_) {
        // No row has index -1, so later rows are refused and finish records nothing until the next
        // lend.
        nextRow_ = -1;
        return;
    }
    const uchar *pixels = image.constScanLine(y);
    auto *into = reinterpret_cast<QRgb *>(bits_ + y * bytesPerLine_);
    for (int x = 0; x < size_.width(); ++x, pixels += 3)
        into[x] = qRgb(pixels[0], pixels[1], pixels[2]);
    ++nextRow_;
}

void SurfaceAhead::finish(const QImage &picture)
{
    const std::lock_guard lock(mutex_);
    if (!bits_ || firstRow_ < 0 || nextRow_ != size_.height() || picture.constBits() != source_
        || picture.size() != size_ || picture.format() != QImage::Format_RGB888)
        return;
    // The key changes if the picture is modified later, which voids the claim.
    heldKey_ = picture.cacheKey();
    heldBits_ = bits_;
    heldFrom_ = firstRow_;
}

int SurfaceAhead::takeHeldFrom(const QImage &picture, const void *bits)
{
    const std::lock_guard lock(mutex_);
    const bool held = heldBits_ && heldBits_ == bits && heldKey_ == picture.cacheKey();
    heldKey_ = 0;
    heldBits_ = nullptr;
    // With rows 100 to 1079 of 1080 held this gives 100; 1080 means none are.
    return held ? heldFrom_ : picture.height();
}

} // namespace runtime
