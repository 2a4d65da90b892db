// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/fill.h"

#include "calendar/holidays.h"
#include "calendar/monthgrid.h"
#include "runtime/dates.h"
#include "runtime/palette.h"

#include <algorithm>

namespace calendar {

namespace {

bool isToday(const FillTickInput &in, int cell, const DayCells &cells)
{
    if (!in.today.isValid() || in.today.month() != in.month)
        return false;
    return cells.caption(cell) == runtime::decimalText(in.today.day());
}

} // namespace

bool fillTick(const FillTickInput &in, FillCounters &counters, DayCells &cells)
{
    const int w = in.firstWeekday;
    const int cell = counters.CellNo;
    const bool onGrid = isCell(cell);

    // The text follows DayNo, not the cell: after a jump of CellNo it is
    // whatever day the fill had reached.
    if (onGrid)
        cells.setCaption(cell, runtime::decimalText(counters.DayNo - (w - 1)));

    // Before the 1st, then after the last day; clamped so a strange w or L
    // cannot run past the grid.
    const int lastBefore = std::min(w - 2, CellCount - 1);
    for (int k = 0; k <= lastBefore; ++k)
        cells.setCaption(k, QString());
    for (int k = std::max(w - 1 + in.length, 0); k < CellCount; ++k)
        cells.setCaption(k, QString());

    for (int weekend : WeekendCells) {
        cells.setForeColor(weekend, runtime::Red);
        applyFixedCellMarks(in.month, weekend, cells);
    }

    if (onGrid && isToday(in, cell, cells)) {
        cells.setBorderStyle(cell, 1);
        cells.setForeColor(cell, runtime::Blue);
        cells.setToolTipText(cell, QStringLiteral("Сегодня ") + in.todayText);
    }

    applyHolidayMarks(in.year, in.month, cell, counters.DayNo, cells);

    // Counted in int so the test below sees the true value; at or past the
    // stop value the fill is over, which also ends a fill left out of step.
    const int nextCell = counters.CellNo + 1;
    const int nextDay = counters.DayNo + 1;
    counters.CellNo = static_cast<qint16>(std::min(nextCell, FillStopValue));
    counters.DayNo = static_cast<qint16>(std::min(nextDay, FillStopValue));
    return nextCell < FillStopValue && nextDay < FillStopValue;
}

} // namespace calendar
