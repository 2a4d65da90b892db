// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/daycells.h"
#include "calendar/fill.h"
#include "calendar/monthgrid.h"

#include <array>

namespace calendar {

// A month's cells held in memory, starting in their design state: caption
// k + 1, no tooltip, no frame, the given colour. What the printed year draws,
// and what the tests fill.
class MemoryDayCells : public DayCells {
public:
    struct Cell {
        QString caption;
        runtime::Rgb foreColor = 0;
        int borderStyle = 0;
        QString toolTipText;
        bool shortenedMark = false;
    };

    explicit MemoryDayCells(runtime::Rgb designColor = 0)
    {
        for (int k = 0; k < CellCount; ++k)
            cells_[k] = Cell{QString::number(k + 1), designColor, 0, QString(), false};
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

    void setShortenedMark(int cell, bool shown) override
    {
        if (isCell(cell))
            cells_[cell].shortenedMark = shown;
    }

    // An index outside 0..36 reads as a default cell.
    Cell cell(int cell) const { return isCell(cell) ? cells_[cell] : Cell{}; }
    runtime::Rgb foreColor(int cell) const { return this->cell(cell).foreColor; }
    int borderStyle(int cell) const { return this->cell(cell).borderStyle; }
    QString toolTipText(int cell) const { return this->cell(cell).toolTipText; }

private:
    std::array<Cell, CellCount> cells_;
};

// A month as its fill leaves it, from the design state in `designColor`.
MemoryDayCells filledMonth(const FillTickInput &in, runtime::Rgb designColor = 0);

} // namespace calendar
