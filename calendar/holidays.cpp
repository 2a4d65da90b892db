// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/holidays.h"

#include "calendar/equinox.h"
#include "calendar/monthgrid.h"
#include "runtime/dates.h"

namespace calendar {

namespace {

// Writes the colours and tooltips of the holiday table onto day cells. During a fill,
// applyHolidayMarks tests the marks that depend on a cell's caption and applyFixedCellMarks those
// that depend on its number alone; both write through applyMark. markedDay and markToolTip resolve
// a mark for a given year, asking the equinox calculation only for the equinox mark. When several
// marks match one cell, the later table entry overwrites the earlier tooltip.
void applyMark(const HolidayMark &mark, const QString &toolTip, int cell, DayCells &cells)
{
    // A mark without a colour keeps what the cell has: cell 13 in April stays weekend red and
    // gains only a tooltip.
    if (mark.hasColour)
        cells.setForeColor(cell, mark.colour);
    cells.setToolTipText(cell, toolTip);
}

// Exact text equality with the decimal text of one of the days: "07" or " 7"
// is no day.
bool captionIsDayIn(const QString &caption, int first, int last)
{
    for (int day = first; day <= last; ++day) {
        if (caption == runtime::decimalText(day))
            return true;
    }
    return false;
}

} // namespace

int markedDay(const HolidayMark &mark, int year)
{
    switch (mark.trigger) {
    case Trigger::DayText:
        return mark.first;
    case Trigger::MarchEquinox: {
        const QDateTime equinox = marchEquinoxInMoscow(year);
        // 0 is no day of any month, so a year without a valid equinox matches no date.
        return equinox.isValid() ? equinox.date().day() : 0;
    }
    case Trigger::SundayRange:
    case Trigger::FixedCell:
        break;
    }
    return 0;
}

QString markToolTip(const HolidayMark &mark, int year)
{
    const QString toolTip = QString::fromUtf8(mark.toolTip);
    if (mark.trigger != Trigger::MarchEquinox)
        return toolTip;
    const QString instant = marchEquinoxText(year);
    return instant.isEmpty() ? toolTip : toolTip + QStringLiteral(", ") + instant;
}

void applyHolidayMarks(int year, int month, int cellNo, int dayNo, DayCells &cells)
{
    if (!isCell(cellNo))
        return;
    // The step writes no caption, so one read serves every mark.
    const QString caption = cells.caption(cellNo);
    // The fill has already emptied this cell if it lies outside the month.
    if (caption.isEmpty())
        return;
    for (const HolidayMark &mark : HolidayTable) {
        if (mark.month != month)
            continue;
        switch (mark.trigger) {
        case Trigger::DayText:
        case Trigger::MarchEquinox:
            if (caption == runtime::decimalText(markedDay(mark, year)))
                applyMark(mark, markToolTip(mark, year), cellNo, cells);
            break;
        case Trigger::SundayRange:
            // In an undisturbed fill dayNo is cellNo + 1, so a multiple of 7 means row 6, Sunday.
            // With the 1st on a Tuesday, the 6th is written to cell 6 with dayNo 7, and the 1..7
            // range matches.
            if (captionIsDayIn(caption, mark.first, mark.last) && dayNo % 7 == 0)
                applyMark(mark, markToolTip(mark, year), cellNo, cells);
            break;
        case Trigger::FixedCell:
            break;
        }
    }
}

void applyFixedCellMarks(int month, int cell, DayCells &cells)
{
    for (const HolidayMark &mark : HolidayTable) {
        if (mark.month == month && mark.trigger == Trigger::FixedCell && mark.first == cell)
            applyMark(mark, QString::fromUtf8(mark.toolTip), mark.first, cells);
    }
}

} // namespace calendar
