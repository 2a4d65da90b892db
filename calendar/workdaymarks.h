// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/daycells.h"
#include "calendar/holidays.h"
#include "calendar/workdays.h"
#include "runtime/palette.h"

#include <QDate>
#include <QString>

#include <cstdint>

#include <vector>

namespace calendar {

// What a day is, fact by fact, in the order its tooltip says them: the
// holiday marks' (a state holiday in red, a naval or other named day), the
// Labour Code's holiday where no mark names it, then its place in the
// production calendar.
enum class FactKind : std::uint8_t {
    Holiday,        // a state holiday
    NamedDay,       // a naval or other named day of the marks, in blue
    UncolouredMark, // a mark that sets no colour: April's on its cell
    DayOff,         // a weekday off instead of another date
    NonWorkingDay,  // a weekday off by a decree of its own
    WorkingDay,     // a weekend day worked
    ShortenedDay,   // one hour shorter
};
struct DayFact {
    FactKind kind;
    QString text;
};
std::vector<DayFact> dayFacts(const WorkYear &year, QDate date);

// The days off of one shown month on its cells, over the holiday marks: a
// holiday and a weekday off in red, a worked Saturday or Sunday in the
// weekday colour; the tooltip says every fact of the day, today's
// "Сегодня …" (with `todayText`) first, the day's fast or fast-free week
// last. A cell is read by its caption; a year not known marks only today's
// tooltip and the fasts.
struct WorkdayMonth {
    const WorkYear &year;
    int month;
    runtime::Rgb weekdayColour;
    QDate today;
    QString todayText;  // today's short date, when today is in this month
};

// The holiday table's marks that stand on `date` once its month is filled, in
// table order: its day's (the equinox's on its day of that year), July's
// Sunday marks on their Sundays, and April's fixed cell.
std::vector<const HolidayMark *> holidayMarksOn(QDate date);

// The cell alone.
void markWorkDay(const WorkdayMonth &month, int cell, DayCells &cells);

// After a fill tick has written `cell`: that cell, and the worked weekend
// days before it back in the weekday colour the tick's weekend red took.
void markWorkDaysAfterTick(const WorkdayMonth &month, int cell, DayCells &cells);

// Every cell of the month, after a repaint.
void markWorkDays(const WorkdayMonth &month, DayCells &cells);

// A month name's tooltip: the month and year, the month's norm and a word on
// a decree not known yet (January), then `hint` where there is one.
QString monthNameToolTip(const WorkYear &year, int month, const QString &hint);

} // namespace calendar
