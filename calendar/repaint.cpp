// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/repaint.h"

#include "calendar/holidays.h"
#include "calendar/monthgrid.h"
#include "runtime/dates.h"

namespace calendar {

namespace {
// Restores a month's colours without running the fill, taking each cell's day from the caption it
// already shows. Later writes win: base colour first, then matching marks, then weekend red. The
// scan here runs at compile time and stops the build if a table change would break the loop's
// early exit.
constexpr bool anyDayTextMarkOnThe31st()
{
    for (const HolidayMark &mark : HolidayTable) {
        if (mark.trigger == Trigger::DayText && mark.first == 31)
            return true;
    }
    return false;
}
// With the 1st on a Sunday, the 31st stands in cell 31 + 7 - 2 = 36.
static_assert(!anyDayTextMarkOnThe31st(), "the repaint skips cell 36, which only the 31st reaches");
} // namespace

void repaintMonth(int year, int month, runtime::Rgb colorValue, DayCells &cells)
{
    for (int cell = 0; cell < CellCount; ++cell) {
        cells.setForeColor(cell, colorValue);
        // Cell 36 can only hold the 31st, which no month's marks name.
        if (cell == CellCount - 1)
            break;
        const QString caption = cells.caption(cell);
        for (const HolidayMark &mark : HolidayTable) {
            if (mark.month != month)
                continue;
            const int day = markedDay(mark, year);
            // Day 0 drops the Sunday-range and fixed-cell marks, for which markedDay has no day.
            if (day == 0 || caption != runtime::decimalText(day))
                continue;
            cells.setForeColor(cell, mark.colour);
            if (mark.repaintRestoresToolTip)
                cells.setToolTipText(cell, QString::fromUtf8(mark.toolTip));
        }
    }
    // Must come last: a blue holiday that falls on a Saturday ends red.
    for (int weekend : WeekendCells)
        cells.setForeColor(weekend, runtime::Red);
}

} // namespace calendar
