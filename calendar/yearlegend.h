// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/palette.h"

#include <QDate>
#include <QString>

#include <optional>

#include <vector>

namespace calendar {

enum class LegendKind {
    Holiday,    // a holiday mark of the grid: public holidays and naval days
    ChurchFeast // a fixed church feast, Easter or a feast that moves with it
};

struct LegendEntry {
    QDate date;
    QString caption;
    LegendKind kind;
    // The grid's colour for a holiday mark; church feasts and the marks that
    // set no colour have none.
    std::optional<runtime::Rgb> colour;
};

// Every holiday mark and church feast of `year` on its date there, in date
// order (holidays before feasts on one day, each in its table's order). A
// Sunday-range mark falls on the Sunday of its range, the fixed-cell mark on
// the day its cell holds that year. A feast with the same caption on the same
// day as a holiday mark is listed once, as the holiday.
std::vector<LegendEntry> yearLegend(int year);

} // namespace calendar
