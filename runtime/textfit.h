// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace runtime {

// A text laid out to fit a box, in design pixels from the box's top-left.
struct FittedText {
    struct Line {
        QString text;
        QPointF baseline;  // where the line's text starts, on its baseline
    };
    QFont font;                 // the font the lines are laid out in
    std::vector<Line> lines;
    qreal height = 0;           // from the box's top to the last line's bottom
    qreal width = 0;            // of the widest line
    bool cut = false;           // the text did not fit and ends with "…"
};

// The smallest share of its design size a fitted text's font shrinks to.
constexpr qreal SmallestFitScale = 0.6;

// Lays `text` out in lines of at most `box.width()`, broken at word
// boundaries (and at its own line ends), from the box's top down, skipping
// `keepFree` (a band across the box, in the same coordinates as `box`) and
// staying above the box's bottom. Only if all of it does not fit does the
// font shrink, step by step, to no less than SmallestFitScale of `font`'s
// size; if even that is too large, the last line that fits ends in "…".
// A box with no height limit (a height of 0) only wraps, at `font`'s size.
FittedText fitText(const QString &text, const QFont &font, const QRectF &box, const QRectF &keepFree = {});

// One line no wider than `maxWidth`: the font shrinks the same way, and at
// its smallest the line ends in "…".
FittedText fitLine(const QString &text, const QFont &font, qreal maxWidth);

} // namespace runtime
