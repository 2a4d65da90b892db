// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace runtime {

class Control;
class Label;
class LabelArray;

enum class AccessibleChange { Name, Description };

// Tells assistive technology that a control's caption or tooltip changed.
// Costs nothing while no screen reader listens.
void notifyAccessibleChange(const Control &control, AccessibleChange change);

// Makes the label the focus of assistive technology (a screen reader then
// speaks it).
void notifyAccessibleFocus(Label &label);

// Releases the accessible interface of a control or table that goes away.
void forgetAccessibleControl(unsigned id);

// Labels that assistive technology reads as one table (a month panel): one
// row a header, cell k of the array in row k % rows and column k / rows. The
// table's children are the row headers, then its cells column by column;
// a place of the grid that the array does not reach is an empty cell.
struct LabelTable {
    Label *caption = nullptr;         // names the table
    std::vector<Label *> rowHeaders;  // one a row
    LabelArray *cells = nullptr;
    // A cell's accessible name in place of its caption, which stays what it
    // shows; without it the caption names the cell.
    std::function<QString(int cell)> cellName;

    unsigned accessibleId = 0;  // the table's registered interface, 0 if none yet
};

// Tells assistive technology that the names of a table's cells changed.
void notifyCellNamesChanged(const LabelTable &table);

// Makes every form expose its drawn controls as accessible children: a label
// as static text named by its caption and described by its tooltip, a
// picture as a graphic described by its tooltip, and each label table as a
// table of cells.
void installFormAccessibility();

} // namespace runtime
