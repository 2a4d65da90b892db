// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives a month's fill the way the window does, for the calendar tests.

#include "calendar/fill.h"
#include "calendar/monthgrid.h"
#include "calendar/monthsheet.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace monthfill {

// The window passes the locale's short date; the tests use the Russian form.
inline QString dateText(QDate date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

inline QString todayTip(QDate date)
{
    return QStringLiteral("Сегодня ") + dateText(date);
}

inline calendar::FillTickInput input(int year, int month, QDate today)
{
    return {year, month, calendar::firstWeekdayOfMonth(year, month),
            calendar::monthLength(month, calendar::isLeapYear(year)), today, dateText(today)};
}

// Ticks until the fill reports it is done; the number of ticks taken, or -1
// if it still runs after `limit` ticks.
inline int runToEnd(const calendar::FillTickInput &in, calendar::FillCounters &counters,
                    calendar::DayCells &cells, int limit = 200)
{
    for (int tick = 1; tick <= limit; ++tick) {
        if (!calendar::fillTick(in, counters, cells))
            return tick;
    }
    return -1;
}

// A whole month filled from its design state, today given.
inline calendar::MemoryDayCells filledMonth(int year, int month, QDate today)
{
    return calendar::filledMonth(input(year, month, today));
}

// Which cell holds `day` once the month is filled.
inline int cellOfDay(int year, int month, int day)
{
    return calendar::firstWeekdayOfMonth(year, month) - 2 + day;
}

// Memory cells that also log every write, to check the order of the steps.
class RecordingCells final : public calendar::MemoryDayCells {
public:
    void setCaption(int cell, const QString &text) override
    {
        log << QStringLiteral("caption %1 %2").arg(cell).arg(text);
        MemoryDayCells::setCaption(cell, text);
    }
    void setForeColor(int cell, runtime::Rgb color) override
    {
        log << QStringLiteral("colour %1 %2").arg(cell).arg(color, 6, 16, QLatin1Char('0'));
        MemoryDayCells::setForeColor(cell, color);
    }
    void setBorderStyle(int cell, int style) override
    {
        log << QStringLiteral("border %1 %2").arg(cell).arg(style);
        MemoryDayCells::setBorderStyle(cell, style);
    }
    void setToolTipText(int cell, const QString &text) override
    {
        log << QStringLiteral("tip %1 %2").arg(cell).arg(text);
        MemoryDayCells::setToolTipText(cell, text);
    }

    QStringList log;
};

} // namespace monthfill
