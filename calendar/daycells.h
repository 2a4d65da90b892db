// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/palette.h"

#include <QString>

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
    // The shortened day's small mark beside its number.
    virtual void setShortenedMark(int cell, bool shown) = 0;
};

} // namespace calendar
