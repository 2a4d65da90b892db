// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the command texts the multimedia layer is handed.
#include "media/mcicommand.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)media::parseMciCommand(text);
    return 0;
}
