// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the header checks that stand between a music file and
// the decoders must give an answer for any bytes, never crash or hang.
#include "media/soundcheck.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    (void)media::soundKindOf(buffer);
    return 0;
}
