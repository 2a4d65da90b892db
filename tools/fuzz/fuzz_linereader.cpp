// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any file in the place of the name-day file is read within
// its bounds.
#include "namedays/namedays.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("name.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    const namedays::NameDayResult result = namedays::readNameDays(path, QDate(2024, 2, 29));
    if (result.NameLine.size() > namedays::KeptLineLength || result.TodayNamesLine.size() > namedays::KeptLineLength)
        std::abort();
    return 0;
}
