// SPDX-License-Identifier: GPL-3.0-or-later
#include "jpegdecode.h"

#include "system/imagememory.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace runtime {

namespace {

struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

extern "C" void leaveDecode(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorExit *>(info->err)->jump, 1);
}

// A warning about damaged data is no failure: the library goes on, as it
// does under Qt's reader.
extern "C" void keepQuiet(j_common_ptr) {}

// The library's state, and the two steps that may leave through its error
// exit. Each step sets its own return point and touches no C++ object that
// the jump could leave half changed.
class Decoder {
public:
    Decoder()
    {
        info_.err = jpeg_std_error(&error_.manager);
        error_.manager.error_exit = leaveDecode;
        error_.manager.output_message = keepQuiet;
        jpeg_create_decompress(&info_);
    }
    ~Decoder() { jpeg_destroy_decompress(&info_); }
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // The reduced picture's size, or an empty one.
    QSize readHeader(const QByteArray &bytes, int reduction)
    {
        if (setjmp(error_.jump))
            return {};
        // No bytes at all are an error of the source itself.
        jpeg_mem_src(&info_, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)bytes.size());
        jpeg_read_header(&info_, TRUE);
        if (info_.num_components != 3 || (info_.jpeg_color_space != JCS_YCbCr && info_.jpeg_color_space != JCS_RGB))
            return {};
        info_.out_color_space = JCS_RGB;
        info_.scale_num = 1;
        info_.scale_denom = (unsigned int)reduction;
        jpeg_calc_output_dimensions(&info_);
        return QSize(int(info_.output_width), int(info_.output_height));
    }

    // Rows above the clip are skipped, none below it is read. A clip as wide
    // as the picture takes its rows straight into the image.
    bool readRows(uchar *bits, qsizetype bytesPerLine, QRect clip)
    {
        if (setjmp(error_.jump))
            return false;
        const bool wholeRows = clip.left() == 0 && clip.width() == int(info_.output_width);
        JSAMPARRAY row = (*info_.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info_), JPOOL_IMAGE,
                                                      info_.output_width * 3, 1);
        jpeg_start_decompress(&info_);
        if (clip.top() > 0 && jpeg_skip_scanlines(&info_, JDIMENSION(clip.top())) != JDIMENSION(clip.top()))
            return false;
        while (int(info_.output_scanline) <= clip.bottom()) {
            const int y = int(info_.output_scanline) - clip.top();
            JSAMPROW into = wholeRows && y >= 0 ? bits + y * bytesPerLine : row[0];
            if (jpeg_read_scanlines(&info_, &into, 1) != 1)
                return false;
            if (y >= 0 && !wholeRows)
                std::memcpy(bits + y * bytesPerLine, row[0] + qsizetype(clip.left()) * 3, size_t(clip.width()) * 3);
        }
        return true;
    }

private:
    jpeg_decompress_struct info_{};
    ErrorExit error_{};
};

} // namespace

QImage decodeJpegRgb888(const QByteArray &bytes, int reduction, QRect clip)
{
    if (clip.isEmpty() || (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8))
        return {};
    Decoder decoder;
    const QSize reduced = decoder.readHeader(bytes, reduction);
    if (!QRect(QPoint(0, 0), reduced).contains(clip))
        return {};
    QImage image = sys::imageInLargePages(clip.size(), QImage::Format_RGB888);
    if (image.isNull() || !decoder.readRows(image.bits(), image.bytesPerLine(), clip))
        return {};
    return image;
}

} // namespace runtime
