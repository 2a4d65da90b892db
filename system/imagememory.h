// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <cstddef>
#include <thread>

namespace sys {

// A screen-sized image is written once, all of it, soon after it is made,
// and a fresh page of memory costs a fault the first time it is written: on
// a 3840 by 2160 screen that is thousands of faults, the larger part of the
// time its picture takes to decode.

// The bytes of one of QImage's own rows of `width` pixels: whole 32-bit words.
qint64 imageBytesPerLine(int width, QImage::Format format);
// The size of a page of memory, which a file maps in.
std::size_t pageSize();

// An image of `size`, laid out as QImage lays out its own, whose memory the
// kernel may give in 2 MiB pages: a few faults in place of a thousand. A
// small image is a plain one; null where the memory cannot be had.
QImage imageInLargePages(QSize size, QImage::Format format);

// Makes a range of memory present on a thread of its own, without writing
// it: the window's surface, which the first paint would fault in page by
// page, is made ready while start-up goes on. Nothing is done where the
// kernel cannot do it or no thread can be had; the thread has ended when the
// object has.
class PagesAhead {
public:
    PagesAhead(const void *begin, std::size_t bytes);
    ~PagesAhead();
    PagesAhead(const PagesAhead &) = delete;
    PagesAhead &operator=(const PagesAhead &) = delete;

private:
    std::thread thread_;
};

} // namespace sys
