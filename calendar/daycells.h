#pragma once

#include "calendar/monthgrid.h"
#include "runtime/palette.h"

#include <QString>

#include <array>

namespace calendar {

// Where the fill, the marks and the recolouring write one month's 37 cells.
// An index outside 0..36 reads as an empty caption and writes nothing.
class DayCells {
public:
    virtual ~DayCells() = default;
    virtual QString caption(int cell) const = 0;
    virtual void setCaption(int cell, const QString &text) = 0;
    virtual void setForeColor(int cell, runtime::Rgb color) = 0;
    virtual void setBorderStyle(int cell, int style) = 0;  // 0 none, 1 single
    virtual void setToolTipText(int cell, const QString &text) = 0;
};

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
