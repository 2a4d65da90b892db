// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdays.h"

#include <algorithm>

namespace calendar {

namespace {

struct Holiday {
    int month;
    int day;
    const char *name;
};

// The Labour Code's non-working holidays.
constexpr std::array<Holiday, 14> Holidays = {{
    {1, 1, "Новогодние каникулы"},
    {1, 2, "Новогодние каникулы"},
    {1, 3, "Новогодние каникулы"},
    {1, 4, "Новогодние каникулы"},
    {1, 5, "Новогодние каникулы"},
    {1, 6, "Новогодние каникулы"},
    {1, 7, "Рождество Христово"},
    {1, 8, "Новогодние каникулы"},
    {2, 23, "День защитника Отечества"},
    {3, 8, "Международный женский день"},
    {5, 1, "Праздник Весны и Труда"},
    {5, 9, "День Победы"},
    {6, 12, "День России"},
    {11, 4, "День народного единства"},
}};

constexpr const char *GenitiveMonths[] = {"января", "февраля", "марта", "апреля", "мая", "июня",
                                          "июля", "августа", "сентября", "октября", "ноября", "декабря"};

// Tenths of an hour a working day counts at 40-, 36- and 24-hour weeks; a
// shortened day counts one hour less.
constexpr int TenthsAt40 = 80;
constexpr int TenthsAt36 = 72;
constexpr int TenthsAt24 = 48;
constexpr int ShortenedBy = 10;

bool isHolidayDate(int month, int day)
{
    return std::any_of(Holidays.begin(), Holidays.end(), [&](const Holiday &h) { return h.month == month && h.day == day; });
}

bool isWeekend(int weekday)
{
    return weekday >= 6;
}

// Weekends and holidays, nothing moved.
WorkYear plainYear(int year)
{
    WorkYear result(year, true);
    for (int i = 0; i < result.length(); ++i)
        result.at(i).kind = isWeekend(result.weekdayAt(i)) ? DayKind::DayOff : DayKind::WorkingDay;
    for (const Holiday &h : Holidays)
        result.at(result.indexOf(h.month, h.day)).kind = DayKind::Holiday;
    return result;
}

QDate dateAt(const WorkYear &year, int index)
{
    return QDate(year.year(), 1, 1).addDays(index);
}

void moveDayOff(WorkYear &result, int from, int to)
{
    if (from < 0 || to < 0 || to >= result.length())
        return;
    result.at(to) = {DayKind::MovedDayOff, false, dateAt(result, from)};
}

// A working day right before a holiday is one hour shorter.
void markShortenedDays(WorkYear &result)
{
    for (int i = 0; i < result.length(); ++i) {
        WorkDay &day = result.at(i);
        // The day after the year is 1 January, a holiday.
        const bool beforeHoliday = i + 1 == result.length() || result.at(i + 1).kind == DayKind::Holiday;
        if (day.kind == DayKind::WorkingDay && beforeHoliday)
            day = {DayKind::ShortenedDay, true, {}};
    }
}

QString countText(int count, const char *one, const char *few, const char *many)
{
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(pluralForm(count, one, few, many));
}

} // namespace

WorkYear::WorkYear(int year, bool known)
    : year_(year),
      known_(known),
      length_(QDate::isLeapYear(year) ? 366 : 365),
      firstWeekday_(QDate(year, 1, 1).dayOfWeek())
{
}

int WorkYear::indexOf(int month, int day) const
{
    // Days before each month's 1st in a common year.
    static constexpr std::array<int, 12> Before = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (!QDate::isValid(year_, month, day))
        return -1;
    return Before[std::size_t(month - 1)] + day - 1 + (month > 2 && length_ == 366 ? 1 : 0);
}

WorkDay WorkYear::day(QDate date) const
{
    if (!date.isValid() || date.year() != year_)
        return {};
    return days_[std::size_t(date.dayOfYear() - 1)];
}

void WorkYear::set(QDate date, const WorkDay &day)
{
    if (date.isValid() && date.year() == year_)
        days_[std::size_t(date.dayOfYear() - 1)] = day;
}

QString WorkYear::decree(const WorkDay &day) const
{
    return day.decree >= 0 && std::size_t(day.decree) < decrees_.size() ? decrees_[std::size_t(day.decree)] : QString();
}

QString holidayName(int month, int day)
{
    for (const Holiday &h : Holidays) {
        if (h.month == month && h.day == day)
            return QString::fromUtf8(h.name);
    }
    return {};
}

WorkYear labourCodeYear(int year)
{
    if (year < FirstYear)
        return WorkYear(year);
    WorkYear result = plainYear(year);
    bool januaryOnWeekend = false;
    for (const Holiday &h : Holidays) {
        const int index = result.indexOf(h.month, h.day);
        if (!isWeekend(result.weekdayAt(index)))
            continue;
        if (h.month == 1) {
            januaryOnWeekend = true;
            continue;
        }
        int next = index + 1;
        while (next < result.length() && result.at(next).kind != DayKind::WorkingDay)
            ++next;
        moveDayOff(result, index, next);
    }
    result.setDecreeMissing(januaryOnWeekend);
    markShortenedDays(result);
    return result;
}

WorkYear workYearFromList(int year, const std::vector<ListedDay> &days, std::vector<QString> decrees)
{
    WorkYear result = plainYear(year);
    result.setDecrees(std::move(decrees));
    for (const ListedDay &listed : days) {
        const QDate date(year, listed.month, listed.day);
        if (!date.isValid())
            continue;
        const QDate from(year, listed.fromMonth, listed.fromDay);
        const bool weekend = isWeekend(date.dayOfWeek());
        switch (listed.type) {
        case 1:
            if (isHolidayDate(date.month(), date.day()))
                result.set(date, {DayKind::Holiday, false, {}});
            else if (weekend)
                result.set(date, {DayKind::DayOff, false, {}});
            else
                result.set(date, {DayKind::MovedDayOff, false, from});
            break;
        case 2:
            result.set(date, {weekend ? DayKind::WorkingWeekend : DayKind::ShortenedDay, true, {}});
            break;
        case 3:
            result.set(date, {weekend ? DayKind::WorkingWeekend : DayKind::WorkingDay, false, {}});
            break;
        case 4:
            result.set(date, {DayKind::NonWorkingDay, listed.shortened, {}, std::int16_t(listed.decree)});
            break;
        default:
            break;
        }
    }
    // A worked weekend day learns where its day off went from the day that names it.
    for (const ListedDay &listed : days) {
        const QDate to(year, listed.month, listed.day);
        const QDate from(year, listed.fromMonth, listed.fromDay);
        WorkDay worked = result.day(from);
        if (listed.type == 1 && to.isValid() && worked.kind == DayKind::WorkingWeekend) {
            worked.movedDate = to;
            result.set(from, worked);
        }
    }
    return result;
}

QString dayAndMonthText(QDate date)
{
    if (!date.isValid())
        return {};
    return QString::number(date.day()) + QLatin1Char(' ') + QString::fromUtf8(GenitiveMonths[date.month() - 1]);
}

QString workDayKindText(const WorkYear &year, const WorkDay &day)
{
    switch (day.kind) {
    case DayKind::MovedDayOff:
        return day.movedDate.isValid() ? QStringLiteral("Выходной день (перенесён с %1)").arg(dayAndMonthText(day.movedDate))
                                       : QStringLiteral("Выходной день");
    case DayKind::WorkingWeekend:
        return day.movedDate.isValid()
                   ? QStringLiteral("Рабочий день (выходной перенесён на %1)").arg(dayAndMonthText(day.movedDate))
                   : QStringLiteral("Рабочий день");
    case DayKind::NonWorkingDay: {
        const QString decree = year.decree(day);
        return decree.isEmpty() ? QStringLiteral("Нерабочий день") : QStringLiteral("Нерабочий день (%1)").arg(decree);
    }
    default:
        return {};
    }
}

Norm norm(const WorkYear &year, int firstMonth, int lastMonth)
{
    Norm result;
    if (!year.known() || firstMonth < 1 || lastMonth > 12 || firstMonth > lastMonth)
        return result;
    const int first = year.indexOf(firstMonth, 1);
    const int end = lastMonth == 12 ? year.length() : year.indexOf(lastMonth + 1, 1);
    for (int i = first; i < end; ++i) {
        ++result.calendarDays;
        const WorkDay &day = year.at(i);
        if (!day.countsAsWorkingTime()) {
            ++result.daysOff;
            continue;
        }
        ++result.workingDays;
        const int less = day.shortened ? ShortenedBy : 0;
        result.tenthsAt40 += TenthsAt40 - less;
        result.tenthsAt36 += TenthsAt36 - less;
        result.tenthsAt24 += TenthsAt24 - less;
    }
    return result;
}

const char *pluralForm(int count, const char *one, const char *few, const char *many)
{
    const int lastTwo = count % 100;
    const int last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return many;
    if (last == 1)
        return one;
    if (last >= 2 && last <= 4)
        return few;
    return many;
}

QString decreeMissingText(int year)
{
    return QStringLiteral("Постановление о переносе выходных дней %1 года ещё не известно").arg(year);
}

QString monthNormText(const Norm &norm)
{
    const int hours = norm.tenthsAt40 / 10;
    return countText(norm.workingDays, "рабочий день", "рабочих дня", "рабочих дней") + QStringLiteral(", ")
           + countText(norm.daysOff, "выходной и праздничный", "выходных и праздничных", "выходных и праздничных")
           + QStringLiteral("; ") + countText(hours, "час", "часа", "часов")
           + QStringLiteral(" при 40-часовой неделе");
}

} // namespace calendar
