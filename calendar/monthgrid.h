// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

// The arithmetic of one month's 37 day cells. Cell k stands in week column
// k / 7 and weekday row k % 7, row 0 being Monday.
namespace calendar {

constexpr int CellCount = 37;
// The fill stops once either of its counters reaches this.
constexpr int FillStopValue = 38;

// Saturday row, then Sunday row; the fill colours them in this order.
constexpr std::array<int, 10> WeekendCells = {5, 12, 19, 26, 33, 6, 13, 20, 27, 34};

constexpr bool isCell(int cell) { return cell >= 0 && cell < CellCount; }

constexpr bool isWeekendCell(int cell)
{
    return isCell(cell) && cell % 7 >= 5;
}

// Weekday of the 1st, 1 = Monday ... 7 = Sunday. The grid's rows always start
// with Monday, so this never follows the locale's first day of the week.
// A month outside 1..12 gives 1.
int firstWeekdayOfMonth(int year, int month);

// Gregorian rule.
constexpr bool isLeapYear(int year)
{
    return (year % 400 == 0 || year % 100 != 0) && year % 4 == 0;
}

// 0 for a month outside 1..12.
constexpr int monthLength(int month, bool leapYear)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return leapYear ? 29 : 28;
    default:
        return 0;
    }
}

// The day cell k holds for weekday w of the 1st and month length L:
// d = k + 2 - w when 1 <= d <= L, otherwise none (0).
constexpr int cellDay(int w, int length, int cell)
{
    const int day = cell + 2 - w;
    return isCell(cell) && day >= 1 && day <= length ? day : 0;
}

// The caption of that cell when the month is filled: its day's decimal text,
// or empty.
QString cellCaption(int w, int length, int cell);

} // namespace calendar
