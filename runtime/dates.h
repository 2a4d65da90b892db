// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

namespace runtime {

// A day-and-month text ("07.01", day first) read as that day of `year`, or no
// date when it names no valid day of that year (29.02 in a common year,
// "ab.cd", an empty text). One or two digits each side of the point.
std::optional<QDate> dayMonthDate(QStringView text, int year);

// The locale dates and times are shown in. Started in the C or POSIX locale
// (a fresh machine, a desktop entry launched without the session's locale),
// the program shows them in the Russian form of its own texts, not C's
// English; any other locale keeps its own (the default QLocale).
// `timeLocaleName` is the name the time category goes by: LC_ALL, else
// LC_TIME, else LANG, as timeLocaleName() reads them.
QLocale shownLocale(QByteArrayView timeLocaleName);
QByteArray timeLocaleName();

// The locale's short date form, always with a four-digit year
// (05.03.2025 on the Russian locale, 3/5/2025 on an American one).
QString shortDateText(QDate date, const QLocale &locale = QLocale());

// The locale's time of day with hours, minutes and seconds and no time zone.
QString timeText(QTime time, const QLocale &locale = QLocale());

// The decimal text of an integer: no leading space, a minus sign for negatives.
inline QString decimalText(int value) { return QString::number(value); }

} // namespace runtime
