// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Days off as the Labour Code and the government's decrees make them, for any
// day from 2013 on: pure logic over constexpr tables.
namespace calendar {

enum class DayKind : std::uint8_t {
    WorkingDay,
    ShortenedDay,    // a weekday one hour shorter, before a holiday
    DayOff,          // a Saturday or Sunday
    Holiday,         // a non-working holiday
    MovedDayOff,     // a weekday off instead of another date
    WorkingWeekend,  // a Saturday or Sunday worked, its day off moved away
};

struct WorkDay {
    DayKind kind = DayKind::WorkingDay;
    // One hour shorter: every ShortenedDay, and a worked weekend day before a holiday.
    bool shortened = false;
    // MovedDayOff: the date it moved from; WorkingWeekend: the date it moved to.
    QDate movedDate;

    bool isWorking() const { return kind == DayKind::WorkingDay || kind == DayKind::ShortenedDay || kind == DayKind::WorkingWeekend; }
};

class WorkYear {
public:
    explicit WorkYear(int year = 0);
    int year() const { return year_; }
    // False before 2013: nothing is known, and nothing is marked.
    bool known() const { return known_; }
    // A January holiday falls on a weekend and the decree that moves it is not known yet.
    bool decreeMissing() const { return decreeMissing_; }
    // A date of another year reads as a working day.
    WorkDay day(QDate date) const;
    void set(QDate date, const WorkDay &day);
    void setDecreeMissing(bool missing) { decreeMissing_ = missing; }

    // By the day's place in the year, 0 for 1 January: the quick way for
    // the loops that build and count a year.
    int length() const { return length_; }
    int weekdayAt(int index) const { return (firstWeekday_ - 1 + index) % 7 + 1; }  // 1 = Monday
    const WorkDay &at(int index) const { return days_[std::size_t(index)]; }
    WorkDay &at(int index) { return days_[std::size_t(index)]; }
    // The place of `month`/`day` in the year; -1 for no such day.
    int indexOf(int month, int day) const;

private:
    int year_;
    bool known_;
    int length_;
    int firstWeekday_;
    bool decreeMissing_ = false;
    std::array<WorkDay, 366> days_{};
};

// The non-working holiday's name, or empty for a day that is none.
QString holidayName(int month, int day);

// The year from the decree table and the Labour Code's rules.
WorkYear workYear(int year);

// A year as a production-calendar file lists it: its days off (type 1, with
// the date moved from when given), shortened days (2) and worked days (3);
// every other day is a holiday, a weekday or a weekend day. Moves and shortened days are
// taken as listed.
struct ListedDay {
    int month;
    int day;
    int type;
    int fromMonth = 0;
    int fromDay = 0;
};
WorkYear workYearFromList(int year, const std::vector<ListedDay> &days);

// The day's tooltip line: "Выходной день (перенесён с 3 января)",
// "Рабочий день (выходной перенесён на 9 января)", "Сокращённый рабочий день",
// or both of the last two; empty for a day with nothing to say.
QString workDayText(const WorkDay &day);

// "3 января"
QString dayAndMonthText(QDate date);

struct Norm {
    int calendarDays = 0;
    int workingDays = 0;
    int daysOff = 0;
    // Tenths of an hour at 40-, 36- and 24-hour weeks.
    int tenthsAt40 = 0;
    int tenthsAt36 = 0;
    int tenthsAt24 = 0;
};
// The norm of the months first..last.
Norm norm(const WorkYear &year, int firstMonth, int lastMonth);

// What a year says of a January decree it does not know yet.
QString decreeMissingText(int year);

// "15 рабочих дней, 16 выходных и праздничных; 120 часов при 40-часовой неделе"
QString monthNormText(const Norm &norm);

// A Russian noun's form for a count: one (1, 21), few (2-4, 22-24), many.
const char *pluralForm(int count, const char *one, const char *few, const char *many);

} // namespace calendar
