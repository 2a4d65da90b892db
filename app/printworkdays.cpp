// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/printworkdays.h"

#include "app/design.h"
#include "app/printyear.h"
#include "calendar/workdaymarks.h"
#include "runtime/controls.h"

#include <array>

namespace app {

namespace {

constexpr qreal TitleHeight = 30;
constexpr qreal TableRow = 15;
constexpr qreal PeriodWidth = 110;
constexpr qreal ShortenedDotRadius = 0.9;

struct Period {
    const char *name;
    int firstMonth;
    int lastMonth;
    bool total;  // a quarter, a half-year or the year: set in bold
};

constexpr std::array<Period, 19> Periods = {{
    {"Январь", 1, 1, false},       {"Февраль", 2, 2, false},      {"Март", 3, 3, false},
    {"I квартал", 1, 3, true},     {"Апрель", 4, 4, false},       {"Май", 5, 5, false},
    {"Июнь", 6, 6, false},         {"II квартал", 4, 6, true},    {"I полугодие", 1, 6, true},
    {"Июль", 7, 7, false},         {"Август", 8, 8, false},       {"Сентябрь", 9, 9, false},
    {"III квартал", 7, 9, true},   {"Октябрь", 10, 10, false},    {"Ноябрь", 11, 11, false},
    {"Декабрь", 12, 12, false},    {"IV квартал", 10, 12, true},  {"II полугодие", 7, 12, true},
    {"Год", 1, 12, true},
}};

constexpr std::array<const char *, 6> Columns = {
    "Календарных дней", "Рабочих дней", "Выходных и праздничных", "Часов при 40 ч/нед.",
    "Часов при 36 ч/нед.", "Часов при 24 ч/нед.",
};

// 1774,4 or 1972.
QString hoursText(int tenths)
{
    return tenths % 10 == 0 ? QString::number(tenths / 10)
                            : QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
}

// The decrees the year follows, one line each, or a word on the one not known yet.
QStringList decreeLines(const calendar::WorkYear &year)
{
    QStringList lines;
    for (const QString &decree : year.decrees())
        lines << QStringLiteral("По документу: %1.").arg(decree);
    if (year.decreeMissing())
        lines << calendar::decreeMissingText(year.year()) + QLatin1Char('.');
    return lines;
}

// The non-working days by decree are paid, and the published norms count them as worked.
bool hasNonWorkingDays(const calendar::WorkYear &year)
{
    for (int i = 0; i < year.length(); ++i) {
        if (year.at(i).kind == calendar::DayKind::NonWorkingDay)
            return true;
    }
    return false;
}

} // namespace

void markPrintedWorkDays(const calendar::WorkYear &year, int month, calendar::MemoryDayCells &cells)
{
    calendar::markWorkDays({year, month, design::Black, QDate(), QString()}, cells);
}

void drawShortenedMark(QPainter &painter, const QRectF &numberBox)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(runtime::toQColor(runtime::Red));
    painter.drawEllipse(QPointF(numberBox.right() + 1.5, numberBox.top() + 2), ShortenedDotRadius, ShortenedDotRadius);
    painter.restore();
}

void drawProductionCalendar(QPainter &painter, const calendar::WorkYear &year, const QRectF &page)
{
    if (!year.known())
        return;
    painter.setFont(printFont(design::PanelFont, 14, true));
    painter.setPen(runtime::toQColor(runtime::Blue));
    painter.drawText(QRectF(page.left(), page.top(), page.width(), TitleHeight), Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("Производственный календарь %1 года").arg(year.year()));

    const qreal columnWidth = (page.width() - PeriodWidth) / qreal(Columns.size());
    qreal top = page.top() + TitleHeight;
    painter.setPen(Qt::black);
    painter.setFont(printFont(design::PanelFont, 8, true));
    for (std::size_t c = 0; c < Columns.size(); ++c)
        painter.drawText(QRectF(page.left() + PeriodWidth + qreal(c) * columnWidth, top, columnWidth, TableRow),
                         Qt::AlignCenter, QString::fromUtf8(Columns[c]));
    top += TableRow;
    painter.drawLine(QPointF(page.left(), top), QPointF(page.right(), top));
    for (const Period &period : Periods) {
        const calendar::Norm norm = calendar::norm(year, period.firstMonth, period.lastMonth);
        const QString cells[] = {QString::number(norm.calendarDays), QString::number(norm.workingDays),
                                 QString::number(norm.daysOff),      hoursText(norm.tenthsAt40),
                                 hoursText(norm.tenthsAt36),         hoursText(norm.tenthsAt24)};
        painter.setFont(printFont(design::PanelFont, 8, period.total));
        painter.drawText(QRectF(page.left(), top, PeriodWidth, TableRow), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(period.name));
        for (std::size_t c = 0; c < std::size(cells); ++c)
            painter.drawText(QRectF(page.left() + PeriodWidth + qreal(c) * columnWidth, top, columnWidth, TableRow),
                             Qt::AlignCenter, cells[c]);
        top += TableRow;
        if (period.total)
            painter.drawLine(QPointF(page.left(), top), QPointF(page.right(), top));
    }
    painter.setFont(printFont(design::PanelFont, 7.5, false));
    QStringList notes = decreeLines(year);
    notes << QStringLiteral("Рабочий день — 8, 7,2 или 4,8 часа при 40-, 36- или 24-часовой неделе; "
                            "сокращённый предпраздничный день (точка у числа) — на час короче.");
    if (hasNonWorkingDays(year))
        notes << QStringLiteral("Нерабочие дни по указам Президента в нормах учтены как рабочие, как в опубликованном календаре.");
    top += 8;
    for (const QString &note : notes) {
        painter.drawText(QRectF(page.left(), top, page.width(), TableRow), Qt::AlignLeft | Qt::AlignVCenter, note);
        top += TableRow;
    }
}

} // namespace app
