// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/daycells.h"
#include "runtime/palette.h"

#include <array>
#include <functional>

namespace calendar {

// The colours a month-name click puts back after painting the month: its
// day-text holidays in the holiday table's order, two with their tooltips.
// The Sunday and fixed-cell marks stand on weekend cells, which end red anyway.
struct RepaintEntry {
    int month;
    const char *dayText;
    runtime::Rgb colour;
    const char *toolTip;  // UTF-8, or nullptr to leave the tooltip alone
};

constexpr std::array<RepaintEntry, 31> RepaintList = {{
    {1, "1", runtime::Red, nullptr},
    {1, "7", runtime::Red, nullptr},
    {1, "10", runtime::Blue, nullptr},
    {1, "15", runtime::Blue, nullptr},
    {1, "25", runtime::Blue, nullptr},
    {2, "23", runtime::Red, "День защитника Отечества"},
    {3, "5", runtime::Blue, nullptr},
    {3, "8", runtime::Red, nullptr},
    {3, "19", runtime::Blue, nullptr},
    {3, "21", runtime::Blue, nullptr},
    {3, "22", runtime::Blue, nullptr},
    {5, "1", runtime::Red, nullptr},
    {5, "5", runtime::Blue, nullptr},
    {5, "7", runtime::Blue, nullptr},
    {5, "9", runtime::Red, nullptr},
    {5, "13", runtime::Blue, nullptr},
    {5, "18", runtime::Blue, nullptr},
    {5, "21", runtime::Blue, nullptr},
    {5, "28", runtime::Blue, nullptr},
    {6, "1", runtime::Blue, nullptr},
    {6, "12", runtime::Red, nullptr},
    {6, "20", runtime::Blue, nullptr},
    {7, "17", runtime::Blue, "День авиации ВМФ"},
    {9, "8", runtime::Blue, nullptr},
    {10, "8", runtime::Blue, nullptr},
    {10, "30", runtime::Blue, nullptr},
    {11, "4", runtime::Red, nullptr},
    {11, "15", runtime::Blue, nullptr},
    {11, "19", runtime::Blue, nullptr},
    {11, "27", runtime::Blue, nullptr},
    {12, "9", runtime::Blue, nullptr},
}};

// The month-name click: paints all 37 cells and the name (through paintName)
// with colorValue, puts the month's RepaintList back, then the weekend red.
// It counts with its own loop variable, so a fill still running is not moved.
void repaintMonth(int month, runtime::Rgb colorValue, DayCells &cells,
                  const std::function<void(runtime::Rgb)> &paintName);

} // namespace calendar
