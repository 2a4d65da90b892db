// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives a month's fill the way the window does, for the calendar tests.

#include "calendar/daycells.h"
#include "calendar/fill.h"
#include "calendar/monthgrid.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace calendar {

// The cells held in memory, starting in their design state: caption k + 1,
// no tooltip, no frame, the given colour.
class MemoryDayCells : public DayCells {
public:
    struct Cell {
        QString caption;
        runtime::Rgb foreColor = 0;
        int borderStyle = 0;
        QString toolTipText;
    };

    explicit MemoryDayCells(runtime::Rgb designColor = 0)
    {
        for (int k = 0; k < CellCount; ++k)
            cells_[k] = Cell{QString::number(k + 1), designColor, 0, QString()};
    }

    QString caption(int cell) const override { return isCell(cell) ? cells_[cell].caption : QString(); }
    void setCaption(int cell, const QString &text) override
    {
        if (isCell(cell))
            cells_[cell].caption = text;
    }
    void setForeColor(int cell, runtime::Rgb color) override
    {
        if (isCell(cell))
            cells_[cell].foreColor = color;
    }
    void setBorderStyle(int cell, int style) override
    {
        if (isCell(cell))
            cells_[cell].borderStyle = style;
    }
    void setToolTipText(int cell, const QString &text) override
    {
        if (isCell(cell))
            cells_[cell].toolTipText = text;
    }

    // An index outside 0..36 reads as a default cell.
    Cell cell(int cell) const { return isCell(cell) ? cells_[cell] : Cell{}; }
    runtime::Rgb foreColor(int cell) const { return this->cell(cell).foreColor; }
    int borderStyle(int cell) const { return this->cell(cell).borderStyle; }
    QString toolTipText(int cell) const { return this->cell(cell).toolTipText; }

private:
    std::array<Cell, CellCount> cells_;
};

} // namespace calendar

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
    return {month, calendar::firstWeekdayOfMonth(year, month),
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
    calendar::MemoryDayCells cells;
    calendar::FillCounters counters;
    runToEnd(input(year, month, today), counters, cells);
    return cells;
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
