// SPDX-License-Identifier: GPL-3.0-or-later
#include "textfit.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace runtime {

namespace {

constexpr int ShrinkSteps = 8;  // 5% of the design size a step, down to 60%
const QString Ellipsis = QStringLiteral("…");

// Lays the text out at one font; false if it runs past the box's bottom.
bool layOut(const QString &text, const QFont &font, const QRectF &box, const QRectF &keepFree, bool cutAtBottom,
            FittedText &out)
{
    out = FittedText{font, {}, 0, 0, false};
    const QFontMetricsF metrics(font);
    const qreal bottom = box.height() > 0 ? box.height() : qreal(1e9);
    // The band is given in the box's coordinates; lines are placed from 0.
    const QRectF band = keepFree.translated(-box.topLeft());
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        const qreal height = line.height();
        if (!band.isEmpty() && y < band.bottom() && y + height > band.top())
            y = band.bottom();
        if (y + height > bottom) {
            fits = false;
            break;
        }
        line.setPosition(QPointF(0, y));
        QString shown = text.mid(line.textStart(), line.textLength());
        while (shown.endsWith(QChar::LineSeparator) || shown.endsWith(u' '))
            shown.chop(1);
        out.lines.push_back({shown, QPointF(0, y + line.ascent())});
        out.width = std::max(out.width, line.naturalTextWidth());
        y += height;
    }
    layout.endLayout();
    out.height = y;
    if (fits || !cutAtBottom)
        return fits;
    // The last line that fits ends in "…" within the box's width.
    out.cut = true;
    if (!out.lines.empty()) {
        FittedText::Line &last = out.lines.back();
        last.text = metrics.elidedText(last.text + Ellipsis, Qt::ElideRight, box.width());
        if (!last.text.endsWith(Ellipsis))
            last.text = metrics.elidedText(last.text, Qt::ElideRight, box.width() - metrics.horizontalAdvance(Ellipsis))
                        + Ellipsis;
    }
    return false;
}

} // namespace

FittedText fitText(const QString &text, const QFont &font, const QRectF &box, const QRectF &keepFree)
{
    // Line ends of the text (the prayer's CR LF) break lines as in the design.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    lines.replace(u'\n', QChar::LineSeparator);
    lines.remove(u'\r');

    FittedText fitted;
    const qreal designSize = font.pointSizeF();
    for (int step = 0; step <= ShrinkSteps; ++step) {
        QFont sized = font;
        sized.setPointSizeF(designSize * (1 - (1 - SmallestFitScale) * step / ShrinkSteps));
        if (layOut(lines, sized, box, keepFree, step == ShrinkSteps, fitted) || box.height() <= 0)
            break;
    }
    return fitted;
}

FittedText fitLine(const QString &text, const QFont &font, qreal maxWidth)
{
    const qreal designSize = font.pointSizeF();
    FittedText fitted;
    for (int step = 0; step <= ShrinkSteps; ++step) {
        QFont sized = font;
        sized.setPointSizeF(designSize * (1 - (1 - SmallestFitScale) * step / ShrinkSteps));
        const QFontMetricsF metrics(sized);
        fitted = FittedText{sized, {{text, QPointF(0, metrics.ascent())}}, metrics.height(),
                            metrics.horizontalAdvance(text), false};
        if (fitted.width <= maxWidth)
            return fitted;
    }
    const QFontMetricsF metrics(fitted.font);
    fitted.lines.front().text = metrics.elidedText(text, Qt::ElideRight, maxWidth);
    fitted.width = metrics.horizontalAdvance(fitted.lines.front().text);
    fitted.cut = true;
    return fitted;
}

} // namespace runtime
