// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>

class QPainter;

namespace runtime {

// Draws one line of `text` in the painter's font and pen, starting at
// `baseline` on its baseline, as QPainter::drawText(baseline, text) does.
// Qt's raster engine keeps glyphs of up to 64 device pixels in its cache and
// fills larger text from its outline, the whole line as one shape, whose cost
// grows much faster than the line's length: a larger line is filled a glyph
// at a time instead, a third of the time at a scale of 2.8. Only a pixel where
// two glyphs' edges meet may differ.
void drawTextLine(QPainter &painter, QPointF baseline, const QString &text);

} // namespace runtime
