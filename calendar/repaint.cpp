// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/repaint.h"

#include "calendar/monthgrid.h"

namespace calendar {

void repaintMonth(int month, runtime::Rgb colorValue, DayCells &cells,
                  const std::function<void(runtime::Rgb)> &paintName)
{
    for (int cell = 0; cell < CellCount; ++cell) {
        cells.setForeColor(cell, colorValue);
        if (paintName)
            paintName(colorValue);
        // Cell 36 can only hold the 31st, which no list names.
        if (cell == CellCount - 1)
            break;
        for (const RepaintEntry &entry : RepaintList) {
            if (entry.month != month || cells.caption(cell) != QString::fromUtf8(entry.dayText))
                continue;
            cells.setForeColor(cell, entry.colour);
            if (entry.toolTip)
                cells.setToolTipText(cell, QString::fromUtf8(entry.toolTip));
        }
    }
    for (int weekend : WeekendCells)
        cells.setForeColor(weekend, runtime::Red);
}

} // namespace calendar
