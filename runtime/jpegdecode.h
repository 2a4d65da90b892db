// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace runtime {

// Decodes the part `clip` of a colour JPEG reduced by its decoder to
// 1/`reduction` of its size (1, 2, 4 or 8) straight into three bytes a pixel:
// the library's own rows, with the settings Qt's reader gives it, so the
// pixels are those Qt's reader gives, and no four-byte frame is made. A null
// image where the bytes are no colour JPEG (grey or CMYK ones are Qt's to
// read), where the clip passes the reduced picture, or where the library
// fails.
QImage decodeJpegRgb888(const QByteArray &bytes, int reduction, QRect clip);

} // namespace runtime
