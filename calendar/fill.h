// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/daycells.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace calendar {

// One month's fill position: the cell the next tick writes and its day
// counter, one above it unless something has moved CellNo.
struct FillCounters {
    qint16 CellNo = 0;
    qint16 DayNo = 1;
};

// What one tick needs from the window, read afresh on every tick.
struct FillTickInput {
    int year;
    int month;
    int firstWeekday;  // w, 1 = Monday
    int length;        // L
    QDate today;
    QString todayText;  // today's short date text, e.g. 05.03.2025
};

// One tick of a month's fill: write cell CellNo, empty the cells outside the
// month, colour the weekend red (with the month's fixed-cell marks), frame
// today, apply the holiday marks, advance both counters. Returns false once
// either counter has reached FillStopValue: the month is done. A CellNo
// outside 0..36 makes the write, the today mark and the holiday step no-ops.
bool fillTick(const FillTickInput &in, FillCounters &counters, DayCells &cells);

} // namespace calendar
