// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdaymarks.h"

#include "calendar/fasts.h"
#include "calendar/holidays.h"
#include "calendar/monthgrid.h"
#include "calendar/yearview.h"
#include "runtime/dates.h"

#include <QStringList>

namespace calendar {

namespace {

constexpr const char *MonthNames[] = {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь",
                                      "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// The day a caption names: its exact decimal text, as the holiday marks read it.
int captionDay(const QString &caption)
{
    bool number = false;
    const int day = caption.toInt(&number);
    return number && day >= 1 && day <= 31 && caption == runtime::decimalText(day) ? day : 0;
}

} // namespace

std::vector<const HolidayMark *> holidayMarksOn(QDate date)
{
    std::vector<const HolidayMark *> marks;
    if (!date.isValid())
        return marks;
    const int day = date.day();
    const int cell = dayCell(firstWeekdayOfMonth(date.year(), date.month()), day);
    for (const HolidayMark &mark : HolidayTable) {
        if (mark.month != date.month())
            continue;
        bool matches = false;
        switch (mark.trigger) {
        case Trigger::DayText:
        case Trigger::MarchEquinox:
            matches = day == markedDay(mark, date.year());
            break;
        case Trigger::FixedCell:
            matches = cell == mark.first;
            break;
        case Trigger::SundayRange:
            matches = date.dayOfWeek() == 7 && day >= mark.first && day <= mark.last;
            break;
        }
        if (matches)
            marks.push_back(&mark);
    }
    return marks;
}

std::vector<DayFact> dayFacts(const WorkYear &year, QDate date)
{
    std::vector<DayFact> facts;
    bool named = false;
    for (const HolidayMark *mark : holidayMarksOn(date)) {
        const bool holiday = mark->hasColour && mark->colour == runtime::Red;
        named = named || holiday;
        const FactKind kind = holiday ? FactKind::Holiday : mark->hasColour ? FactKind::NamedDay : FactKind::UncolouredMark;
        facts.push_back({kind, markToolTip(*mark, date.year())});
    }
    if (!year.known() || date.year() != year.year())
        return facts;
    const WorkDay day = year.day(date);
    if (day.kind == DayKind::Holiday && !named)
        facts.push_back({FactKind::Holiday, holidayName(date.month(), date.day())});
    if (const QString kindText = workDayKindText(year, day); !kindText.isEmpty()) {
        const FactKind kind = day.kind == DayKind::MovedDayOff     ? FactKind::DayOff
                              : day.kind == DayKind::NonWorkingDay ? FactKind::NonWorkingDay
                                                                   : FactKind::WorkingDay;
        facts.push_back({kind, kindText});
    }
    if (worksShortened(day))
        facts.push_back({FactKind::ShortenedDay, QStringLiteral("Сокращённый рабочий день")});
    return facts;
}

namespace {

// The day a cell holds, by its caption, or nothing.
const WorkDay *cellWorkDay(const WorkdayMonth &month, int cell, const DayCells &cells, int &dayNumber)
{
    dayNumber = captionDay(cells.caption(cell));
    const int index = dayNumber ? month.year.indexOf(month.month, dayNumber) : -1;
    return index < 0 ? nullptr : &month.year.at(index);
}

bool isToday(const WorkdayMonth &month, int dayNumber)
{
    return month.today.year() == month.year.year() && month.today.month() == month.month && month.today.day() == dayNumber;
}

// The colour a day's kind gives it over the fill's: red off, the weekday
// colour for a worked weekend day (blue today).
void colourWorkDay(const WorkdayMonth &month, int cell, const WorkDay &day, bool today, DayCells &cells)
{
    switch (day.kind) {
    case DayKind::Holiday:
    case DayKind::MovedDayOff:
    case DayKind::NonWorkingDay:
        cells.setForeColor(cell, runtime::Red);
        break;
    case DayKind::WorkingWeekend:
        cells.setForeColor(cell, today ? runtime::Blue : month.weekdayColour);
        break;
    default:
        break;
    }
}

} // namespace

void markWorkDay(const WorkdayMonth &month, int cell, DayCells &cells)
{
    if (!isCell(cell))
        return;
    int dayNumber = 0;
    const WorkDay *day = cellWorkDay(month, cell, cells, dayNumber);
    cells.setShortenedMark(cell, month.year.known() && day && worksShortened(*day));
    if (!day)
        return;
    const bool today = isToday(month, dayNumber);
    if (month.year.known())
        colourWorkDay(month, cell, *day, today, cells);
    // A weekday or weekend day with marks alone keeps the tooltip the fill gave it.
    const QDate date(month.year.year(), month.month, dayNumber);
    const bool calendarSays = month.year.known() && day->kind != DayKind::WorkingDay && day->kind != DayKind::DayOff;
    const std::optional<FastPeriod> fast = fastPeriodOn(date);
    if (!today && !calendarSays && !fast)
        return;
    QStringList lines;
    if (today)
        lines << QStringLiteral("Сегодня ") + month.todayText;
    for (const DayFact &fact : dayFacts(month.year, date))
        lines << fact.text;
    if (fast)
        lines << QString::fromUtf8(fast->name);
    cells.setToolTipText(cell, lines.join(QLatin1Char('\n')));
}

void markWorkDaysAfterTick(const WorkdayMonth &month, int cell, DayCells &cells)
{
    markWorkDay(month, cell, cells);
    // The tick has put the weekend red back, and April's fixed cell its
    // tooltip: the colours need redoing, and today's cell and a fast day's
    // all they say.
    for (int weekend : WeekendCells) {
        int dayNumber = 0;
        if (weekend >= cell)
            continue;
        const WorkDay *day = cellWorkDay(month, weekend, cells, dayNumber);
        if (day && (isToday(month, dayNumber) || fastPeriodOn(QDate(month.year.year(), month.month, dayNumber))))
            markWorkDay(month, weekend, cells);
        else if (day && month.year.known())
            colourWorkDay(month, weekend, *day, false, cells);
    }
}

void markWorkDays(const WorkdayMonth &month, DayCells &cells)
{
    for (int cell = 0; cell < CellCount; ++cell)
        markWorkDay(month, cell, cells);
}

QString monthNameToolTip(const WorkYear &year, int month, const QString &hint)
{
    QStringList lines;
    lines << QStringLiteral("%1 %2").arg(QString::fromUtf8(MonthNames[month - 1])).arg(year.year());
    if (year.known()) {
        lines << monthNormText(norm(year, month, month));
        if (month == 1 && year.decreeMissing())
            lines << decreeMissingText(year.year());
    }
    if (!hint.isEmpty())
        lines << hint;
    return lines.join(QLatin1Char('\n'));
}

} // namespace calendar
