// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/fill.h"

#include <QDate>
#include <QString>

#include <optional>

// The year the grid shows, and the keyboard focus over its days.
namespace calendar {

// The years the grid can show: the Easter arithmetic (Julian-to-civil
// difference) is checked through them.
constexpr int FirstShownYear = 1900;
constexpr int LastShownYear = 2499;

constexpr bool isShownYear(int year) { return year >= FirstShownYear && year <= LastShownYear; }

// What one fill tick of `month` needs when the grid shows `year`: that year's
// weekday of the 1st and month length; today (and its text) only when today
// lies in that year, so other years carry no today mark.
FillTickInput monthFillInput(int year, int month, QDate today, const QString &todayText);

// The cell that holds `day` in a month whose 1st falls on weekday w.
constexpr int dayCell(int w, int day) { return day + w - 2; }

// The year `step` years from `year`, or none outside the years shown.
std::optional<int> steppedYear(int year, int step);

// The same day and month in `year`; 29 February becomes the 28th in a common
// year.
QDate sameDayInYear(QDate date, int year);

enum class FocusMove {
    PreviousDay,  // up
    NextDay,      // down
    PreviousWeek, // left
    NextWeek,     // right
    MonthEnd,     // End: the last day of the focused month
};

// Where the focus goes from `focus`; none when that day lies outside the
// years shown (the key then does nothing).
std::optional<QDate> movedFocus(QDate focus, FocusMove move);

// The accessible name of a day: the full date in Russian, whatever the
// system's locale ("понедельник, 16 марта 2027 г.").
QString fullDateName(QDate date);

// The accessible name of cell `cell` of `month` when the grid shows `year`:
// the full date of the day the cell stands for, or empty for a cell outside
// the month.
QString cellName(int year, int month, int cell);

} // namespace calendar
