// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/easter.h"

namespace calendar {

namespace {

// Remainder and quotient rounded towards minus infinity, so years before 1
// still give remainders 0..k-1.
constexpr qint64 floorDiv(qint64 value, qint64 k)
{
    return value / k - (value % k != 0 && (value < 0) != (k < 0) ? 1 : 0);
}
constexpr qint64 floorMod(qint64 value, qint64 k) { return value - k * floorDiv(value, k); }

// Julian Day Number of a Julian-calendar date; the day may run past the
// month's end (it counts on from day 1).
constexpr qint64 julianCalendarDayNumber(qint64 year, int month, qint64 day)
{
    const int a = (14 - month) / 12;
    const qint64 y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + floorDiv(y, 4) - 32083;
}

static_assert(julianCalendarDayNumber(2024, 3, 22 + 31) - julianCalendarDayNumber(2024, 4, 22) == 0);

} // namespace

QDate orthodoxEaster(int year)
{
    const qint64 y = year;
    const qint64 a = floorMod(y, 19);
    const qint64 b = floorMod(y, 4);
    const qint64 c = floorMod(y, 7);
    const qint64 d = floorMod(19 * a + 15, 30);            // [0, 29]
    const qint64 e = floorMod(2 * b + 4 * c + 6 * d + 6, 7);  // [0, 6]
    // Julian Easter is March 22 + d + e, which may run into April.
    return QDate::fromJulianDay(julianCalendarDayNumber(y, 3, 22 + d + e));
}

QString movableFeastCaption(QDate today)
{
    if (!today.isValid())
        return {};
    const QDate easter = orthodoxEaster(today.year());
    if (today == easter)
        return QString::fromUtf8(EasterCaption);
    for (const MovableFeast &feast : MovableFeasts) {
        if (today == easter.addDays(feast.offsetDays))
            return QString::fromUtf8(feast.caption);
    }
    return {};
}

} // namespace calendar
