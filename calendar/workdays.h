// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Days off as a year's production calendar lists them, or as the Labour Code
// makes them for a year no calendar is known for: pure logic, no files.
namespace calendar {

enum class DayKind : std::uint8_t {
    WorkingDay,
    ShortenedDay,    // a weekday one hour shorter, before a holiday
    DayOff,          // a Saturday or Sunday
    Holiday,         // a non-working holiday
    MovedDayOff,     // a weekday off instead of another date
    WorkingWeekend,  // a Saturday or Sunday worked, its day off moved away
    NonWorkingDay,   // a weekday off by a decree of its own, counted as working time
};

struct WorkDay {
    DayKind kind = DayKind::WorkingDay;
    // One hour shorter: every ShortenedDay, and a worked weekend day before a holiday.
    bool shortened = false;
    // MovedDayOff: the date it moved from; WorkingWeekend: the date it moved to.
    QDate movedDate;
    // NonWorkingDay: the decree's place in its year's list, WorkYear::decree().
    std::int16_t decree = -1;

    bool isWorking() const { return kind == DayKind::WorkingDay || kind == DayKind::ShortenedDay || kind == DayKind::WorkingWeekend; }
    // What the norms count: the non-working days by decree are paid as worked.
    bool countsAsWorkingTime() const { return isWorking() || kind == DayKind::NonWorkingDay; }
};

class WorkYear {
public:
    // An unknown year marks nothing; a known one starts as weekdays and weekends.
    explicit WorkYear(int year = 0, bool known = false);
    int year() const { return year_; }
    // False where neither a calendar nor the rules say anything: before 2013.
    bool known() const { return known_; }
    // A January holiday falls on a weekend and the decree that moves it is not known yet.
    bool decreeMissing() const { return decreeMissing_; }
    // A date of another year reads as a working day.
    WorkDay day(QDate date) const;
    void set(QDate date, const WorkDay &day);
    void setDecreeMissing(bool missing) { decreeMissing_ = missing; }
    // The decrees the year follows, as its calendar names them: "указ
    // Президента от 25.03.2020 № 206".
    const std::vector<QString> &decrees() const { return decrees_; }
    QString decree(const WorkDay &day) const;
    void setDecrees(std::vector<QString> decrees) { decrees_ = std::move(decrees); }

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
    std::vector<QString> decrees_;
    std::array<WorkDay, 366> days_{};
};

// The non-working holiday's name, or empty for a day that is none.
QString holidayName(int month, int day);

// The first year the Labour Code's holiday list as it stands holds for.
constexpr int FirstYear = 2013;

// A year no calendar is known for, by the Labour Code alone: its holidays, a
// weekend holiday outside January moved to the next working day, the day
// before a holiday one hour shorter. January's holidays on a weekend wait for
// the government's decree (decreeMissing). Unknown before 2013.
WorkYear labourCodeYear(int year);

// A year as a production calendar lists it: its days off (type 1, with the
// date moved from when given), shortened days (2), worked days (3) and
// non-working days by decree (4, with the decree's place in `decrees` and
// whether its norm is one hour shorter); every other day is a holiday, a
// weekday or a weekend day. Everything is taken as listed.
struct ListedDay {
    int month;
    int day;
    int type;
    int fromMonth = 0;
    int fromDay = 0;
    int decree = -1;
    bool shortened = false;
};
WorkYear workYearFromList(int year, const std::vector<ListedDay> &days, std::vector<QString> decrees);

// What a moved, worked or non-working day is: "Выходной день (перенесён с 3
// января)", "Рабочий день (выходной перенесён на 9 января)", "Нерабочий день
// (указ Президента от 25.03.2020 № 206)"; empty for any other day.
QString workDayKindText(const WorkYear &year, const WorkDay &day);

// Whether a day is one hour shorter for those who work it: a non-working day
// keeps its shortness for the norm alone.
inline bool worksShortened(const WorkDay &day) { return day.shortened && day.kind != DayKind::NonWorkingDay; }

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
