// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/daycells.h"
#include "runtime/palette.h"

#include <QString>

namespace calendar {

// One day of a filled month as the fill leaves it, written afresh: framed,
// blue and with "Сегодня " and `todayText` as its tooltip when it is today,
// otherwise unframed in the month's colour without a tooltip; then its
// holiday marks, the weekend red and the fixed-cell marks, as the fill's
// ticks give them. When the day changes under a running window, the old day
// gets this with `today` false and the new one with `today` true. The cell
// must hold its day's number.
struct DayMark {
    int year;
    int month;
    int cell;
    bool today;
    QString todayText;        // today's short date, when `today`
    runtime::Rgb monthColour;  // the design's, or the one a month-name click chose
};
void markDay(const DayMark &mark, DayCells &cells);

} // namespace calendar
