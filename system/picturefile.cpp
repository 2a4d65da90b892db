// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturefile.h"
#include "threadplacement.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

namespace sys {

namespace {

quint8 byteAt(const QByteArray &bytes, qsizetype at)
{
    return quint8(bytes[at]);
}

// Marker segments from the start of image; each scan's entropy-coded data
// runs to the next marker that is neither a stuffed 0xFF nor a restart.
bool jpegIsComplete(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    qsizetype at = 2;  // after the start of image
    while (at < size) {
        if (byteAt(bytes, at) != 0xFF)
            return false;
        while (at < size && byteAt(bytes, at) == 0xFF)  // fill bytes
            ++at;
        if (at >= size)
            return false;
        const quint8 marker = byteAt(bytes, at++);
        if (marker == 0xD9)  // end of image
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))  // no length
            continue;
        if (at + 2 > size)
            return false;
        const qsizetype length = qFromBigEndian<quint16>(bytes.constData() + at);
        if (length < 2 || at + length > size)
            return false;
        at += length;
        if (marker != 0xDA)  // not a start of scan
            continue;
        for (;;) {
            const void *found = std::memchr(bytes.constData() + at, 0xFF, size_t(size - at));
            if (!found)
                return false;
            at = static_cast<const char *>(found) - bytes.constData();
            if (at + 1 >= size)
                return false;
            const quint8 next = byteAt(bytes, at + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                at += 2;
                continue;
            }
            break;  // a marker: the walk goes on from it
        }
    }
    return false;
}

// Sub-blocks of data, each led by its size, up to the empty one.
qsizetype afterGifSubBlocks(const QByteArray &bytes, qsizetype at)
{
    while (at < bytes.size()) {
        const quint8 length = byteAt(bytes, at++);
        if (length == 0)
            return at;
        at += length;
    }
    return -1;
}

qsizetype gifColourTableSize(quint8 packed)
{
    return (packed & 0x80) ? 3 * (qsizetype(2) << (packed & 0x07)) : 0;
}

// Header, screen descriptor and colour table, then extensions and images up
// to the trailer.
bool gifIsComplete(const QByteArray &bytes)
{
    if (bytes.size() < 13)
        return false;
    qsizetype at = 13 + gifColourTableSize(byteAt(bytes, 10));
    while (at >= 0 && at < bytes.size()) {
        switch (byteAt(bytes, at)) {
        case 0x3B:  // trailer
            return true;
        case 0x21:  // extension: introducer, label, data
            at = afterGifSubBlocks(bytes, at + 2);
            break;
        case 0x2C:  // image: descriptor, colour table, code size, data
            if (at + 10 > bytes.size())
                return false;
            at += 10 + gifColourTableSize(byteAt(bytes, at + 9));
            at = afterGifSubBlocks(bytes, at + 1);
            break;
        default:
            return false;
        }
    }
    return false;
}

// The pixel rows start at the header's offset; uncompressed rows are padded
// to four bytes, compressed data is as long as the header says. Any header
// may be false: the sizes are widened before they are made positive, and
// the rows are counted against the bytes there are rather than multiplied.
bool bmpIsComplete(const QByteArray &bytes)
{
    if (bytes.size() < 26)
        return false;
    const char *data = bytes.constData();
    const qint64 pixelsAt = qFromLittleEndian<quint32>(data + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(data + 14);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = 0;
    quint32 imageSize = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(data + 18);
        height = qFromLittleEndian<quint16>(data + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 24);
    } else {
        if (bytes.size() < 38)
            return false;
        width = std::abs(qint64(qFromLittleEndian<qint32>(data + 18)));
        height = std::abs(qint64(qFromLittleEndian<qint32>(data + 22)));
        bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
        compression = qFromLittleEndian<quint32>(data + 30);
        imageSize = qFromLittleEndian<quint32>(data + 34);
    }
    const qint64 available = bytes.size() - pixelsAt;
    if (available < 0)
        return false;
    constexpr quint32 Uncompressed = 0, BitFields = 3, AlphaBitFields = 6;
    if (compression != Uncompressed && compression != BitFields && compression != AlphaBitFields)
        return imageSize <= available;
    // At most 2^31 by 2^16 bits: a row's bytes fit in 64 bits.
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return rowBytes == 0 || height <= available / rowBytes;
}

} // namespace

bool pictureIsComplete(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8"))
        return jpegIsComplete(bytes);
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return gifIsComplete(bytes);
    if (bytes.startsWith("BM"))
        return bmpIsComplete(bytes);
    return true;
}

// What the worker's thread and the window share: the thread may outlive the
// window, so it holds its own reference.
struct PictureWorker::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<QImage> picture;  // set when the job has ended
    bool taken = false;
    // Wakes the window's event loop; a write to it never fails for want of a reader.
    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    ~Shared()
    {
        if (wake >= 0)
            ::close(wake);
    }
};

PictureWorker::PictureWorker(std::function<QImage()> job, std::chrono::milliseconds timeLimit)
    : shared_(std::make_shared<Shared>())
{
    if (shared_->wake >= 0) {
        notifier_ = new QSocketNotifier(qintptr(shared_->wake), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &PictureWorker::deliver);
    }
    QTimer::singleShot(timeLimit, this, &PictureWorker::giveUp);
    const auto work = [shared = shared_, job = std::move(job)] {
        QImage picture = job();
        {
            const std::lock_guard lock(shared->mutex);
            shared->picture = std::move(picture);
        }
        shared->ended.notify_all();
        if (shared->wake >= 0)
            ::eventfd_write(shared->wake, 1);
    };
    try {
        thread_ = std::thread(work);
    } catch (const std::system_error &) {
        // No thread to be had: the job is done here, as a start without a
        // worker would.
        work();
        return;
    }
    // It decodes while the window is built, not in the window's turns.
    keepOffCallersCpu(thread_);
}

PictureWorker::~PictureWorker()
{
    if (!thread_.joinable())
        return;
    // A job that is decoding ends in a moment and is waited for; one stuck
    // in a read is left behind.
    constexpr std::chrono::milliseconds ExitWait(100);
    bool ended = false;
    {
        std::unique_lock lock(shared_->mutex);
        ended = shared_->ended.wait_for(lock, ExitWait, [this] { return shared_->picture.has_value(); });
    }
    if (ended)
        thread_.join();
    else
        thread_.detach();
}

std::optional<QImage> PictureWorker::take(std::chrono::milliseconds wait)
{
    std::unique_lock lock(shared_->mutex);
    if (shared_->taken || !shared_->ended.wait_for(lock, wait, [this] { return shared_->picture.has_value(); }))
        return std::nullopt;
    shared_->taken = true;
    return shared_->picture;
}

void PictureWorker::deliver()
{
    eventfd_t count = 0;
    ::eventfd_read(shared_->wake, &count);
    QImage picture;
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->taken || !shared_->picture)
            return;
        shared_->taken = true;
        picture = *shared_->picture;
    }
    giveUp();
    emit arrived(picture);
}

void PictureWorker::giveUp()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->taken = true;
    }
    if (notifier_)
        notifier_->setEnabled(false);
}

} // namespace sys
