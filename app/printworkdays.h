// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/monthsheet.h"
#include "calendar/workdays.h"

#include <QPainter>
#include <QRectF>

namespace app {

// The printed month's days off, as the screen marks them.
void markPrintedWorkDays(const calendar::WorkYear &year, int month, calendar::MemoryDayCells &cells);

// A small dot in the top right corner of a shortened day's number.
void drawShortenedMark(QPainter &painter, const QRectF &numberBox);

// The production calendar's page: by month, quarter, half-year and year, the
// calendar days, working days, days off and holidays, and the working hours
// at 40-, 36- and 24-hour weeks; the decree the year follows. Nothing for a
// year before 2013.
void drawProductionCalendar(QPainter &painter, const calendar::WorkYear &year, const QRectF &page);

} // namespace app
