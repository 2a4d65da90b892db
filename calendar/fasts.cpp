// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/fasts.h"

#include "calendar/easter.h"

#include <algorithm>
#include <iterator>

namespace calendar {

namespace {

// The civil day of `day` in Julian year `year`, whose Pascha is that civil
// year's too.
QDate civilDay(const ChurchDay &day, int year)
{
    if (day.fromPascha)
        return orthodoxEaster(year).addDays(day.paschaOffset);
    return civilDayOfJulian(year, day.julianMonth, day.julianDay);
}

// The rule's period that begins in Julian year `year`.
FastPeriod periodOf(const FastRule &rule, int year)
{
    const QDate first = civilDay(rule.first, year);
    QDate last = civilDay(rule.last, year);
    if (last < first)
        last = civilDay(rule.last, year + 1);
    return {first, last, rule.kind, rule.name};
}

// A civil year holds the last two weeks of the Julian year before it and the
// rest of the Julian year of its number: only the periods that begin in
// those two reach into it.
constexpr int JulianYearsBack = 1;

// The Wednesday or Friday fast of a day that lies in no rule's period.
std::optional<FastPeriod> weeklyFastOn(QDate date)
{
    const int weekday = date.dayOfWeek();
    if ((weekday != Qt::Wednesday && weekday != Qt::Friday) || date == feastDate(Theophany, date.year()))
        return {};
    return FastPeriod{date, date, FastKind::WeeklyFast, WeeklyFastName};
}

bool beginsEarlier(const FastPeriod &a, const FastPeriod &b) { return a.first < b.first; }

} // namespace

std::optional<FastPeriod> fastPeriodOn(QDate date)
{
    if (!date.isValid())
        return {};
    for (const FastRule &rule : FastRules) {
        for (int year = date.year() - JulianYearsBack; year <= date.year(); ++year) {
            const FastPeriod period = periodOf(rule, year);
            if (period.first <= date && date <= period.last)
                return period;
        }
    }
    return weeklyFastOn(date);
}

std::vector<FastPeriod> fastPeriods(int year)
{
    std::vector<FastPeriod> periods;
    const QDate yearFirst(year, 1, 1);
    const QDate yearLast(year, 12, 31);
    if (!yearFirst.isValid())
        return periods;
    for (const FastRule &rule : FastRules) {
        for (int julianYear = year - JulianYearsBack; julianYear <= year; ++julianYear) {
            const FastPeriod period = periodOf(rule, julianYear);
            if (period.first.isValid() && period.last.isValid() && period.first <= yearLast && period.last >= yearFirst)
                periods.push_back(period);
        }
    }
    std::sort(periods.begin(), periods.end(), beginsEarlier);
    // The days between the rules' periods, in one walk through the year.
    std::vector<FastPeriod> weekly;
    auto next = periods.begin();
    for (QDate date = yearFirst; date <= yearLast; date = date.addDays(1)) {
        while (next != periods.end() && next->last < date)
            ++next;
        if (next != periods.end() && next->first <= date)
            continue;
        if (std::optional<FastPeriod> fast = weeklyFastOn(date))
            weekly.push_back(*fast);
    }
    std::vector<FastPeriod> all;
    all.reserve(periods.size() + weekly.size());
    std::merge(periods.begin(), periods.end(), weekly.begin(), weekly.end(), std::back_inserter(all), beginsEarlier);
    return all;
}

} // namespace calendar
