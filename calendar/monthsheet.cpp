// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/monthsheet.h"

namespace calendar {

MemoryDayCells filledMonth(const FillTickInput &in, runtime::Rgb designColor)
{
    MemoryDayCells cells(designColor);
    FillCounters counters;
    // The fill stops itself within 37 ticks.
    while (fillTick(in, counters, cells)) {
    }
    return cells;
}

} // namespace calendar
