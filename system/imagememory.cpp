// SPDX-License-Identifier: GPL-3.0-or-later
#include "imagememory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <system_error>

// Linux 5.14; older headers lack the name, and older kernels refuse it.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace sys {

namespace {

constexpr std::size_t LargePage = std::size_t(2) << 20;

std::uintptr_t roundUp(std::uintptr_t value, std::size_t step)
{
    return (value + step - 1) / step * step;
}

struct Mapping {
    void *begin;
    std::size_t bytes;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->begin, mapping->bytes);
    delete mapping;
}

} // namespace

qint64 imageBytesPerLine(int width, QImage::Format format)
{
    return (qint64(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
}

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}

QImage imageInLargePages(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth == 0)
        return {};
    const qint64 bytesPerLine = imageBytesPerLine(size.width(), format);
    const qint64 bytes = bytesPerLine * size.height();
    if (bytesPerLine > std::numeric_limits<int>::max() || bytes < qint64(LargePage))
        return QImage(size, format);
    // Mapped with a large page's room to spare, then cut to start on one.
    const std::size_t length = roundUp(std::size_t(bytes), pageSize());
    void *mapped = mmap(nullptr, length + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return {};
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = roundUp(start, LargePage);
    if (aligned > start)
        munmap(mapped, aligned - start);
    munmap(reinterpret_cast<void *>(aligned + length), start + LargePage - aligned);
    auto *begin = reinterpret_cast<uchar *>(aligned);
    // The tail past the last whole large page stays in small ones.
    madvise(begin, std::size_t(bytes) / LargePage * LargePage, MADV_HUGEPAGE);
    auto *mapping = new Mapping{begin, length};
    QImage image(begin, size.width(), size.height(), bytesPerLine, format, unmap, mapping);
    if (image.isNull())
        unmap(mapping);
    return image;
}

PagesAhead::PagesAhead(const void *begin, std::size_t bytes)
{
    if (!begin || bytes == 0)
        return;
    const auto first = reinterpret_cast<std::uintptr_t>(begin) / pageSize() * pageSize();
    const std::size_t length = reinterpret_cast<std::uintptr_t>(begin) + bytes - first;
    try {
        // Memory unmapped meanwhile is no fault: the call fails, and nothing is written.
        thread_ = std::thread([first, length] { madvise(reinterpret_cast<void *>(first), length, MADV_POPULATE_WRITE); });
    } catch (const std::system_error &) {
    }
}

PagesAhead::~PagesAhead()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace sys
