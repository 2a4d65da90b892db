// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/yearview.h"

#include <QDate>
#include <Qt>

#include <optional>

namespace runtime {
class Label;
}

namespace app {

class Form1;

// The keys that move over the year grid. None of them types a character, so
// none closes the window. PageDown and PageUp show the next and the previous
// year, Home this year; the arrows move a focus over the days of the year
// shown (Down and Up a day, down a week's column and on to the top of the
// next; Right and Left a week; across months and years) and End takes it to
// the end of its month. The focus shows from the first arrow key on, on
// today's day and month of the year shown; the arrow that shows it moves it
// nowhere.
class YearKeys {
public:
    explicit YearKeys(Form1 &form) : form_(form) {}

    // True when `key` is one of these keys: it has then done its work, or
    // nothing where the year would leave 1900 to 2499.
    bool keyDown(Qt::Key key);

    const std::optional<QDate> &focus() const { return focus_; }

private:
    void stepYear(int step);
    void moveFocus(calendar::FocusMove move);
    // Shows `day`'s year if another is shown, then frames its cell.
    void focusOn(QDate day);
    runtime::Label *cellOf(QDate day) const;

    Form1 &form_;
    std::optional<QDate> focus_;
    runtime::Label *framed_ = nullptr;
};

} // namespace app
