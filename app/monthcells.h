// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/daycells.h"
#include "runtime/controls.h"

namespace app {

// A month's 37 day-cell labels as the calendar logic writes them; an index
// outside 0 to 36 reads as empty and writes nothing.
class MonthCells final : public calendar::DayCells {
public:
    // The adapter keeps a reference to the caller's array, not a copy, so the array has to outlive
    // it.
    explicit MonthCells(runtime::LabelArray &labels) : labels_(labels) {}

    // The text is read back from the label itself; nothing is stored here, so every MonthCells
    // made over the same array sees the same state.
    QString caption(int cell) const override
    {
        const runtime::Label *label = labels_.at(cell);
        return label ? label->caption() : QString();
    }
    void setCaption(int cell, const QString &text) override
    {
        if (runtime::Label *label = labels_.at(cell))
            label->setCaption(text);
    }
    void setForeColor(int cell, runtime::Rgb color) override
    {
        if (runtime::Label *label = labels_.at(cell))
            label->setForeColor(color);
    }
    void setBorderStyle(int cell, int style) override
    {
        if (runtime::Label *label = labels_.at(cell))
            label->setBorderStyle(style);
    }
    void setToolTipText(int cell, const QString &text) override
    {
        if (runtime::Label *label = labels_.at(cell))
            label->setToolTipText(text);
    }

    // The shortened-day mark becomes a dot in the label's corner. It goes through its own label
    // property, so setting or clearing it here passes no new caption, colour, border or tooltip.
    void setShortenedMark(int cell, bool shown) override
    {
        if (runtime::Label *label = labels_.at(cell))
            label->setCornerDot(shown);
    }

private:
    runtime::LabelArray &labels_;
};

} // namespace app
