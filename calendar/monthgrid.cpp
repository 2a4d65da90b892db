// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/monthgrid.h"

#include "runtime/dates.h"

#include <QDate>

namespace calendar {

int firstWeekdayOfMonth(int year, int month)
{
    // QDate::dayOfWeek is Monday-based whatever the locale.
    const QDate first(year, month, 1);
    return first.isValid() ? first.dayOfWeek() : 1;
}

QString cellCaption(int w, int length, int cell)
{
    const int day = cellDay(w, length, cell);
    return day != 0 ? runtime::decimalText(day) : QString();
}

} // namespace calendar
