// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/yearview.h"

#include "calendar/monthgrid.h"

#include <QLocale>

namespace calendar {

// Turns a shown year, a month or a focused day into what the grid needs: fill input, the next year
// or focus, and accessible names. Month lengths and first weekdays are worked out anew for the
// year asked for. Steps outside the shown years give no value, so the caller can keep its present
// state.
FillTickInput monthFillInput(int year, int month, QDate today, const QString &todayText)
{
    const bool todayShown = today.isValid() && today.year() == year;
    return {year, month, firstWeekdayOfMonth(year, month), monthLength(month, isLeapYear(year)),
            todayShown ? today : QDate(), todayShown ? todayText : QString()};
}

std::optional<int> steppedYear(int year, int step)
{
    const int stepped = year + step;
    if (!isShownYear(stepped))
        return std::nullopt;
    return stepped;
}

QDate sameDayInYear(QDate date, int year)
{
    // 29 February 2024 taken to 2025 gives min(29, 28) = 28.
    const int day = std::min(date.day(), monthLength(date.month(), isLeapYear(year)));
    return QDate(year, date.month(), day);
}

std::optional<QDate> movedFocus(QDate focus, FocusMove move)
{
    QDate moved;
    switch (move) {
    case FocusMove::PreviousDay:
        moved = focus.addDays(-1);
        break;
    case FocusMove::NextDay:
        moved = focus.addDays(1);
        break;
    case FocusMove::PreviousWeek:
        moved = focus.addDays(-7);
        break;
    case FocusMove::NextWeek:
        moved = focus.addDays(7);
        break;
    case FocusMove::MonthEnd:
        moved = QDate(focus.year(), focus.month(), focus.daysInMonth());
        break;
    }
    // Stepping on from 31 December 2499 ends here, as does an invalid focus.
    if (!moved.isValid() || !isShownYear(moved.year()))
        return std::nullopt;
    return moved;
}

QString fullDateName(QDate date)
{
    // The genitive month name ("марта") comes with the day in the format.
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    // The quotes keep the letters after the year as literal text.
    return russian.toString(date, QStringLiteral("dddd, d MMMM yyyy 'г.'"));
}

QString cellName(int year, int month, int cell)
{
    const int day = cellDay(firstWeekdayOfMonth(year, month), monthLength(month, isLeapYear(year)), cell);
    return day != 0 ? fullDateName(QDate(year, month, day)) : QString();
}

} // namespace calendar
