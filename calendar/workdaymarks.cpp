// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdaymarks.h"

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
    if (!month.year.known() || !isCell(cell))
        return;
    int dayNumber = 0;
    const WorkDay *day = cellWorkDay(month, cell, cells, dayNumber);
    cells.setShortenedMark(cell, day && day->shortened);
    if (!day)
        return;
    const bool today = isToday(month, dayNumber);
    colourWorkDay(month, cell, *day, today, cells);
    const QString kindText = workDayText(*day);
    if (today || (day->kind != DayKind::Holiday && kindText.isEmpty()))
        return;
    QStringList lines;
    for (const HolidayMark *mark : holidayMarksOn(QDate(month.year.year(), month.month, dayNumber)))
        lines << markToolTip(*mark, month.year.year());
    if (day->kind == DayKind::Holiday && lines.isEmpty())
        lines << holidayName(month.month, dayNumber);
    if (!kindText.isEmpty())
        lines << kindText;
    cells.setToolTipText(cell, lines.join(QLatin1Char('\n')));
}

void markWorkDaysAfterTick(const WorkdayMonth &month, int cell, DayCells &cells)
{
    markWorkDay(month, cell, cells);
    if (!month.year.known())
        return;
    // The tick has put the weekend red back: only the colours need redoing.
    for (int weekend : WeekendCells) {
        int dayNumber = 0;
        if (weekend >= cell)
            continue;
        if (const WorkDay *day = cellWorkDay(month, weekend, cells, dayNumber))
            colourWorkDay(month, weekend, *day, isToday(month, dayNumber), cells);
    }
}

void markWorkDays(const WorkdayMonth &month, DayCells &cells)
{
    for (int cell = 0; cell < CellCount; ++cell)
        markWorkDay(month, cell, cells);
}

QString monthNameToolTip(const WorkYear &year, int month, const QString &first)
{
    QStringList lines;
    lines << (first.isEmpty() ? QStringLiteral("%1 %2").arg(QString::fromUtf8(MonthNames[month - 1])).arg(year.year())
                              : first);
    if (!year.known())
        return first;
    lines << monthNormText(norm(year, month, month));
    if (month == 1 && year.decreeMissing())
        lines << decreeMissingText(year.year());
    return lines.join(QLatin1Char('\n'));
}

} // namespace calendar
