// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/daycells.h"
#include "calendar/holidays.h"
#include "calendar/workdays.h"
#include "runtime/palette.h"

#include <QDate>
#include <QString>

#include <vector>

namespace calendar {

// The days off of one shown month on its cells, over the holiday marks: a
// holiday and a weekday off in red, a worked Saturday or Sunday in the
// weekday colour; the tooltip names the day (the holiday marks' names first)
// and its kind. Today's cell keeps today's tooltip. A cell is read by its
// caption; a year before 2013 marks nothing.
struct WorkdayMonth {
    const WorkYear &year;
    int month;
    runtime::Rgb weekdayColour;
    QDate today;
};

// The holiday table's marks that stand on `date` once its month is filled, in
// table order: its day's (the equinox's on its day of that year), July's
// Sunday marks on their Sundays, and April's fixed cell.
std::vector<const HolidayMark *> holidayMarksOn(QDate date);

// The cell alone.
void markWorkDay(const WorkdayMonth &month, int cell, DayCells &cells);

// After a fill tick has written `cell`: that cell, and the worked weekend
// days before it back in the weekday colour the tick's weekend red took.
void markWorkDaysAfterTick(const WorkdayMonth &month, int cell, DayCells &cells);

// Every cell of the month, after a repaint.
void markWorkDays(const WorkdayMonth &month, DayCells &cells);

// A month name's tooltip: `first` (or the month and year), then the month's
// norm, then a word on a decree not known yet (January).
QString monthNameToolTip(const WorkYear &year, int month, const QString &first);

} // namespace calendar
