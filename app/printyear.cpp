// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/printyear.h"

#include "app/design.h"
#include "app/printworkdays.h"
#include "app/productioncalendar.h"
#include "calendar/fasts.h"
#include "calendar/monthsheet.h"
#include "calendar/yearlegend.h"
#include "calendar/yearview.h"
#include "runtime/controls.h"
#include "system/savefile.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>

namespace app {

QFont printFont(const char *family, qreal points, bool bold, bool italic)
{
    QFont font(runtime::screenFontFamily(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

namespace {

// The page in points (72 to the inch): A4 landscape, 842 by 595, and its
// margins; the legend's last line ends above the bottom margin.
constexpr qreal PageWidth = 842;
constexpr qreal Margin = 28;

constexpr qreal TitleHeight = 36;
constexpr int PanelColumns = 4;
constexpr qreal PanelHeight = 88;
constexpr qreal PanelNameHeight = 13;
constexpr qreal RowHeight = 10;
constexpr qreal HeaderWidth = 20;
constexpr qreal WeekWidth = 19;

constexpr int LegendColumns = 3;
constexpr qreal LegendLine = 10.5;
constexpr qreal LegendDateWidth = 53;

void drawTitle(QPainter &painter, int year)
{
    painter.setFont(printFont(design::CentralFont, 22, true, true));
    painter.setPen(runtime::toQColor(runtime::Blue));
    painter.drawText(QRectF(Margin, Margin, PageWidth - 2 * Margin, TitleHeight), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("Зорелан — %1 год").arg(year));
}

// The colour the key gives church feasts.
constexpr runtime::Rgb ChurchFeastColour = design::HeaderColor;

// The light lilac behind a fast day's number: pale enough that the number
// keeps the colour the key gives it.
constexpr runtime::Rgb FastTint = runtime::rgb(232, 222, 246);
constexpr qreal FastTintWidth = 12;

// The tint behind the number right-aligned in `box`, a little apart from the
// next day's below it.
QRectF fastTintBox(const QRectF &box)
{
    return QRectF(box.right() - FastTintWidth, box.top() + 0.5, FastTintWidth + 1, box.height() - 1);
}

// One month as its panel shows it once filled: weekday rows, week columns;
// the days of church feasts in their own colour, the fast days on a tint, the
// days off marked.
void drawMonth(QPainter &painter, const design::PanelDesign &panel, const calendar::WorkYear &workYear, QPointF topLeft)
{
    const int year = workYear.year();
    QSet<int> feastDays;
    for (const calendar::LegendEntry &entry : calendar::yearLegend(year)) {
        if (entry.kind == calendar::LegendKind::ChurchFeast && entry.date.month() == panel.month)
            feastDays.insert(entry.date.day());
    }
    const qreal slotWidth = (PageWidth - 2 * Margin) / PanelColumns;
    const qreal gridWidth = HeaderWidth + 6 * WeekWidth;
    const qreal left = topLeft.x() + (slotWidth - gridWidth) / 2;

    painter.setFont(printFont(design::PanelFont, 9, true));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(left, topLeft.y(), gridWidth, PanelNameHeight), Qt::AlignHCenter | Qt::AlignTop,
                     QString::fromUtf8(panel.name));

    const QFont cellFont = printFont(design::PanelFont, 7.5, true);
    painter.setFont(cellFont);
    const qreal top = topLeft.y() + PanelNameHeight;
    painter.setPen(runtime::toQColor(design::HeaderColor));
    for (int row = 0; row < 7; ++row)
        painter.drawText(QRectF(left, top + row * RowHeight, HeaderWidth, RowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(design::HeaderCaptions[row]));

    calendar::MemoryDayCells cells =
        calendar::filledMonth(calendar::monthFillInput(year, panel.month, QDate(), QString()), design::Black);
    markPrintedWorkDays(workYear, panel.month, cells);
    for (int cell = 0; cell < calendar::CellCount; ++cell) {
        const calendar::MemoryDayCells::Cell shown = cells.cell(cell);
        if (shown.caption.isEmpty())
            continue;
        const bool feast = feastDays.contains(shown.caption.toInt());
        painter.setPen(runtime::toQColor(feast ? ChurchFeastColour : shown.foreColor));
        const QRectF box(left + HeaderWidth + (cell / 7) * WeekWidth, top + (cell % 7) * RowHeight, WeekWidth,
                         RowHeight);
        const std::optional<calendar::FastPeriod> fast =
            calendar::fastPeriodOn(QDate(year, panel.month, shown.caption.toInt()));
        if (fast && fast->isFasting())
            painter.fillRect(fastTintBox(box), runtime::toQColor(FastTint));
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, shown.caption);
        if (shown.shortenedMark)
            drawShortenedMark(painter, box);
    }
}

// A line of the legend in its day's colour in the grid; the one mark that
// writes no colour stands on a weekend cell, which is red.
QColor legendColour(const calendar::LegendEntry &entry)
{
    if (entry.kind == calendar::LegendKind::ChurchFeast)
        return runtime::toQColor(ChurchFeastColour);
    return runtime::toQColor(entry.colour.value_or(runtime::Red));
}

void drawLegend(QPainter &painter, int year, qreal top)
{
    painter.setFont(printFont(design::CentralFont, 11, true));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(Margin, top), QStringLiteral("Праздники, дни флота и церковные праздники %1 года").arg(year));

    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    const std::vector<calendar::LegendEntry> legend = calendar::yearLegend(year);
    const int perColumn = int((legend.size() + LegendColumns - 1) / LegendColumns);
    const qreal columnWidth = (PageWidth - 2 * Margin) / LegendColumns;
    const QFont entryFont = printFont(design::PanelFont, 7.5, false);
    const QFont dateFont = printFont(design::PanelFont, 7.5, true);
    const QFontMetricsF metrics(entryFont, painter.device());
    for (int i = 0; i < int(legend.size()); ++i) {
        const calendar::LegendEntry &entry = legend[std::size_t(i)];
        const qreal x = Margin + (i / perColumn) * columnWidth;
        const qreal y = top + 8 + (i % perColumn) * LegendLine;
        painter.setPen(legendColour(entry));
        painter.setFont(dateFont);
        painter.drawText(QRectF(x, y, LegendDateWidth, LegendLine), Qt::AlignLeft | Qt::AlignVCenter,
                         russian.toString(entry.date, QStringLiteral("d MMMM")));
        painter.setFont(entryFont);
        const qreal captionWidth = columnWidth - LegendDateWidth - 6;
        painter.drawText(QRectF(x + LegendDateWidth, y, captionWidth, LegendLine), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(entry.caption, Qt::ElideRight, captionWidth));
    }

    const qreal keyTop = top + 8 + perColumn * LegendLine + 4;
    painter.setFont(printFont(design::PanelFont, 7, false, true));
    const struct {
        runtime::Rgb colour;
        const char *text;
    } keys[] = {{runtime::Red, "красный — праздничные дни и выходные"},
                {runtime::Blue, "синий — дни флота и профессиональные праздники"},
                {ChurchFeastColour, "коричневый — церковные праздники"}};
    qreal x = Margin;
    const QFontMetricsF keyMetrics(painter.font(), painter.device());
    for (const auto &key : keys) {
        painter.setPen(runtime::toQColor(key.colour));
        const QString text = QString::fromUtf8(key.text);
        painter.drawText(QPointF(x, keyTop + 7), text);
        x += keyMetrics.horizontalAdvance(text) + 24;
    }
    // The fast days' tint, as a day of the grid wears it.
    const QString fastKey = QStringLiteral("сиреневый фон — постные дни");
    painter.fillRect(QRectF(x - 2, keyTop, keyMetrics.horizontalAdvance(fastKey) + 4, 9.5), runtime::toQColor(FastTint));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x, keyTop + 7), fastKey);
}

// The page, on `out`; false when the painter cannot work on it.
bool drawYearPdf(QIODevice &out, int year)
{
    QPdfWriter writer(&out);
    writer.setTitle(QStringLiteral("Зорелан — %1 год").arg(year));
    writer.setCreator(QStringLiteral("Зорелан"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawTitle(painter, year);
    const qreal slotWidth = (PageWidth - 2 * Margin) / PanelColumns;
    const calendar::WorkYear workYear = loadProductionCalendar(year);
    // Rows of four: January to April, May to August, September to December.
    for (const design::PanelDesign &panel : design::Panels) {
        const int index = panel.month - 1;
        drawMonth(painter, panel, workYear,
                  QPointF(Margin + (index % PanelColumns) * slotWidth,
                          Margin + TitleHeight + (index / PanelColumns) * PanelHeight));
    }
    drawLegend(painter, year, Margin + TitleHeight + 3 * PanelHeight + 16);
    if (workYear.known()) {
        writer.newPage();
        drawProductionCalendar(painter, workYear, QRectF(Margin, Margin, PageWidth - 2 * Margin, PageWidth));
    }
    return painter.end();
}

} // namespace

sys::SaveResult writeYearPdf(const QString &file, int year)
{
    return sys::saveWhole(file, [year](QIODevice &out) { return drawYearPdf(out, year); });
}

} // namespace app
