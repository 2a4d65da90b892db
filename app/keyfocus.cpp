// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyfocus.h"

#include "app/design.h"
#include "app/form1.h"
#include "calendar/monthgrid.h"

namespace app {

bool YearKeys::keyDown(Qt::Key key)
{
    switch (key) {
    case Qt::Key_PageDown:
        stepYear(1);
        return true;
    case Qt::Key_PageUp:
        stepYear(-1);
        return true;
    case Qt::Key_Home: {
        const QDate today = form_.clock().today();
        if (form_.shownYear() != today.year())
            form_.showYear(today.year());
        if (focus_)
            focusOn(today);
        return true;
    }
    case Qt::Key_End:
        if (focus_)
            moveFocus(calendar::FocusMove::MonthEnd);
        return true;
    // Rows are weekdays and columns weeks: down the column is the next day,
    // across to the next column the next week.
    case Qt::Key_Up:
        moveFocus(calendar::FocusMove::PreviousDay);
        return true;
    case Qt::Key_Down:
        moveFocus(calendar::FocusMove::NextDay);
        return true;
    case Qt::Key_Left:
        moveFocus(calendar::FocusMove::PreviousWeek);
        return true;
    case Qt::Key_Right:
        moveFocus(calendar::FocusMove::NextWeek);
        return true;
    default:
        return false;
    }
}

void YearKeys::stepYear(int step)
{
    const std::optional<int> year = calendar::steppedYear(form_.shownYear(), step);
    if (!year)
        return;
    form_.showYear(*year);
    if (focus_)
        focusOn(calendar::sameDayInYear(*focus_, *year));
}

void YearKeys::moveFocus(calendar::FocusMove move)
{
    if (!focus_) {
        focusOn(calendar::sameDayInYear(form_.clock().today(), form_.shownYear()));
        return;
    }
    if (const std::optional<QDate> moved = calendar::movedFocus(*focus_, move))
        focusOn(*moved);
}

void YearKeys::focusOn(QDate day)
{
    if (day.year() != form_.shownYear())
        form_.showYear(day.year());
    focus_ = day;
    runtime::Label *cell = cellOf(day);
    if (framed_ && framed_ != cell)
        framed_->setFocusFrame(std::nullopt);
    framed_ = cell;
    if (cell) {
        // Cleared first, so that the focus event goes out for the same cell
        // again when it now stands for another day.
        cell->setFocusFrame(std::nullopt);
        cell->setFocusFrame(design::FocusFrameColor);
    }
}

runtime::Label *YearKeys::cellOf(QDate day) const
{
    const int w = calendar::firstWeekdayOfMonth(day.year(), day.month());
    return form_.dayCells(day.month()).at(calendar::dayCell(w, day.day()));
}

} // namespace app
