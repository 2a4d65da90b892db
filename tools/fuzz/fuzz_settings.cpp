// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes in the place of zorelan.conf give settings
// within their ranges, and problems that are one printable line each.
#include "app/settings.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const app::ReadSettings read =
        app::parseSettings(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                           QStringLiteral("/home/u/.config/zorelan/zorelan.conf"));
    const app::Settings &settings = read.settings;
    const auto wholeOrEmpty = [](const QString &path) { return path.isEmpty() || QDir::isAbsolutePath(path); };
    if (settings.volume < 0 || settings.volume > 100 || !wholeOrEmpty(settings.picture) || !wholeOrEmpty(settings.names))
        std::abort();
    for (const QString &problem : read.problems) {
        for (const QChar c : problem) {
            if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029))
                std::abort();
        }
    }
    return 0;
}
