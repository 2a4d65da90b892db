// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/daycells.h"
#include "runtime/palette.h"

namespace calendar {

// The month-name click on the day cells of `month` in `year`: paints all 37
// cells with colorValue, puts back the colours of the month's day-text
// holidays and of the equinox on its day, in the holiday table's order (and
// the tooltips of the marks flagged for it), then the weekend red. The Sunday and fixed-cell marks stand on weekend cells, which
// end red anyway. It counts with its own loop variable, so a fill still
// running is not moved.
void repaintMonth(int year, int month, runtime::Rgb colorValue, DayCells &cells);

} // namespace calendar
