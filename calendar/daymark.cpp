// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/daymark.h"

#include "calendar/holidays.h"
#include "calendar/monthgrid.h"

namespace calendar {

void markDay(const DayMark &mark, DayCells &cells)
{
    if (!isCell(mark.cell))
        return;
    cells.setBorderStyle(mark.cell, mark.today ? 1 : 0);
    cells.setForeColor(mark.cell, mark.today ? runtime::Blue : mark.monthColour);
    cells.setToolTipText(mark.cell, mark.today ? QStringLiteral("Сегодня ") + mark.todayText : QString());
    // The fill's day counter on a cell's own tick is one above the cell.
    applyHolidayMarks(mark.year, mark.month, mark.cell, mark.cell + 1, cells);
    // Later ticks colour the weekend red and put the fixed-cell marks back.
    if (isWeekendCell(mark.cell)) {
        cells.setForeColor(mark.cell, runtime::Red);
        applyFixedCellMarks(mark.month, mark.cell, cells);
    }
}

} // namespace calendar
