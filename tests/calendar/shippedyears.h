// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The production calendars the program ships, read from the source tree.

#include "calendar/workdayfile.h"

#include <QFile>
#include <QtGlobal>

namespace shipped {

inline QString folder()
{
    return QStringLiteral(ZORELAN_WORKDAYS_DIR);
}

// The shipped file of `year`, or the Labour Code's rules where none is.
inline calendar::WorkYear year(int year)
{
    QFile file(folder() + QStringLiteral("/%1.xml").arg(year));
    if (!file.open(QIODevice::ReadOnly))
        return calendar::labourCodeYear(year);
    QString error;
    std::optional<calendar::WorkYear> parsed = calendar::parseWorkdayFile(file.readAll(), year, error);
    if (!parsed)
        qFatal("%s: %s", qPrintable(file.fileName()), qPrintable(error));
    return *parsed;
}

} // namespace shipped
