// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/feasts.h"

#include <QDate>

#include <array>
#include <optional>
#include <vector>

namespace calendar {

enum class FastKind {
    Fast,          // one of the four fasts of many days
    OneDayFast,    // a fast of one day that falls on its own date
    WeeklyFast,    // a Wednesday or a Friday outside the periods
    FastFreeWeek,  // a week in which no Wednesday or Friday is kept as a fast
};

// One end of a period: a day counted from Pascha, or a day of the Julian
// calendar, on which the Church keeps its fixed dates.
struct ChurchDay {
    bool fromPascha;
    int paschaOffset;
    int julianMonth;
    int julianDay;
};
constexpr ChurchDay fromPascha(int offset) { return {true, offset, 0, 0}; }
constexpr ChurchDay julianDate(int month, int day) { return {false, 0, month, day}; }

struct FastRule {
    const char *name;  // UTF-8, the day's line in its tooltip
    FastKind kind;
    ChurchDay first;
    ChurchDay last;    // a Julian day before `first` lies in the next Julian year
};

constexpr const char *FastFreeWeekName = "Сплошная седмица";
constexpr const char *WeeklyFastName = "Постный день";

constexpr FastRule oneDayFastOnFeast(int julianMonth, int julianDay)
{
    return {fixedFeastOn(julianMonth, julianDay).caption, FastKind::OneDayFast, julianDate(julianMonth, julianDay),
            julianDate(julianMonth, julianDay)};
}

// In 1901 to 2099 the civil days of the Julian ones are 13 later: the
// Dormition fast is 14-27 August, the Nativity fast 28 November - 6 January.
constexpr std::array<FastRule, 12> FastRules = {{
    {"Великий пост", FastKind::Fast, fromPascha(-48), fromPascha(-1)},  // Clean Monday to Holy Saturday
    {"Петров пост", FastKind::Fast, fromPascha(57), julianDate(6, 28)},  // after All Saints' Sunday, 8 to 42 days
    {"Успенский пост", FastKind::Fast, julianDate(8, 1), julianDate(8, 14)},
    {"Рождественский пост", FastKind::Fast, julianDate(11, 15), julianDate(12, 24)},
    {"Крещенский сочельник", FastKind::OneDayFast, julianDate(1, 5), julianDate(1, 5)},
    oneDayFastOnFeast(8, 29),  // the Beheading of St John the Baptist
    oneDayFastOnFeast(9, 14),  // the Exaltation of the Cross
    {FastFreeWeekName, FastKind::FastFreeWeek, julianDate(12, 25), julianDate(1, 4)},  // Svyatki
    {FastFreeWeekName, FastKind::FastFreeWeek, fromPascha(-70), fromPascha(-64)},    // after the Publican and the Pharisee
    {"Сырная седмица", FastKind::FastFreeWeek, fromPascha(-55), fromPascha(-49)},    // no meat, no Wednesday or Friday fast
    {FastFreeWeekName, FastKind::FastFreeWeek, fromPascha(1), fromPascha(6)},        // Bright Week
    {FastFreeWeekName, FastKind::FastFreeWeek, fromPascha(50), fromPascha(56)},      // Trinity week
}};

// Theophany is no fast day even on a Wednesday or a Friday.
inline constexpr const FixedFeast &Theophany = fixedFeastOn(1, 6);

struct FastPeriod {
    QDate first;
    QDate last;
    FastKind kind;
    const char *name;  // UTF-8

    bool isFasting() const { return kind != FastKind::FastFreeWeek; }
};

// The period `date` lies in: a rule's (whole, even where it crosses into
// another civil year), or a Wednesday or Friday fast of that one day. None
// on the days without one and for an invalid date.
std::optional<FastPeriod> fastPeriodOn(QDate date);

// Every period that has a day in civil year `year`, in date order: the rules'
// periods whole, and each Wednesday or Friday fast of the year as a day of its
// own. No two share a day.
std::vector<FastPeriod> fastPeriods(int year);

} // namespace calendar
