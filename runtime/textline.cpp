// SPDX-License-Identifier: GPL-3.0-or-later
#include "textline.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

// The largest glyph, in device pixels across, that Qt's raster engine and
// its FreeType fonts keep in their glyph cache.
constexpr qreal CachedGlyphPixels = 64;

// A text that Qt draws with more than its glyphs (a decoration line across
// the whole of it), or with a control character, which a layout places
// otherwise than drawText does (a tab, a line end).
bool drawsBeyondGlyphs(const QFont &font, const QString &text)
{
    if (font.underline() || font.overline() || font.strikeOut())
        return true;
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// Whether the painter's font, as its transform shows it, is too large for
// the glyph cache.
bool fillsGlyphOutlines(const QPainter &painter)
{
    const QFont &font = painter.font();
    const QPaintDevice *device = painter.device();
    qreal pixels = font.pixelSize();
    if (pixels <= 0)
        pixels = font.pointSizeF() * (device ? device->logicalDpiY() : 96) / 72;
    return pixels * pixels * std::abs(painter.deviceTransform().determinant()) > CachedGlyphPixels * CachedGlyphPixels;
}

} // namespace

void drawTextLine(QPainter &painter, QPointF baseline, const QString &text)
{
    if (!fillsGlyphOutlines(painter) || drawsBeyondGlyphs(painter.font(), text)) {
        painter.drawText(baseline, text);
        return;
    }
    // Laid out as drawText lays it out: for the painter's device, in its
    // direction.
    QTextLayout layout(text, painter.font(), painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const QPointF corner = baseline - QPointF(0, line.ascent());
    QGlyphRun glyph;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        glyph.setRawFont(run.rawFont());
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            glyph.setGlyphIndexes({indexes[i]});
            glyph.setPositions({positions[i]});
            painter.drawGlyphRun(corner, glyph);
        }
    }
}

} // namespace runtime
