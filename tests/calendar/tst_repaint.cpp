// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/equinox.h"
#include "calendar/fill.h"
#include "calendar/holidays.h"
#include "calendar/repaint.h"
#include "monthfill.h"
#include "runtime/palette.h"

#include <QTest>


using namespace calendar;
using monthfill::todayTip;

namespace {

constexpr runtime::Rgb Green = runtime::rgb(0, 128, 0);

// The mark of a day's number in `month`: a day-text mark, or the equinox's on
// its day of `year`.
const HolidayMark *dayTextMarkFor(int year, int month, const QString &caption)
{
    for (const HolidayMark &mark : HolidayTable) {
        if (mark.month != month)
            continue;
        if (mark.trigger == Trigger::DayText && caption == QString::number(mark.first))
            return &mark;
        const int equinoxDay = marchEquinoxInMoscow(year).date().day();
        if (mark.trigger == Trigger::MarchEquinox && caption == QString::number(equinoxDay))
            return &mark;
    }
    return nullptr;
}

} // namespace

class TestRepaint : public QObject {
    Q_OBJECT
private slots:
    // The click puts back 30 day-text holiday colours and the equinox's, and
    // the tooltips only of 23 February and 17 July.
    void repaintedMarks()
    {
        int dayTextMarks = 0;
        QStringList withToolTips;
        for (const HolidayMark &mark : HolidayTable) {
            if (mark.trigger == Trigger::DayText)
                ++dayTextMarks;
            if (mark.repaintRestoresToolTip)
                withToolTips << QStringLiteral("%1.%2").arg(mark.first).arg(mark.month);
        }
        QCOMPARE(dayTextMarks, 30);
        QCOMPARE(withToolTips, QStringList({"23.2", "17.7"}));
    }

    // After a click on a filled month: every cell takes the colour, except the
    // listed holidays (their colour) and the weekend cells (red); captions,
    // frames and tooltips stay.
    void paintsMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        for (int month = 1; month <= 12; ++month)
            QTest::addRow("2025-%02d", month) << 2025 << month;
        QTest::newRow("2024-02, leap") << 2024 << 2;
        QTest::newRow("2022-07") << 2022 << 7;
    }
    void paintsMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        const QDate today(year, month, 16);
        MemoryDayCells cells = monthfill::filledMonth(year, month, today);
        const MemoryDayCells before = cells;
        repaintMonth(year, month, Green, cells);
        for (int cell = 0; cell < CellCount; ++cell) {
            runtime::Rgb expected = Green;
            if (isWeekendCell(cell))
                expected = runtime::Red;
            else if (const HolidayMark *mark = dayTextMarkFor(year, month, cells.caption(cell)))
                expected = mark->colour;
            QCOMPARE(cells.foreColor(cell), expected);
            QCOMPARE(cells.caption(cell), before.caption(cell));
            QCOMPARE(cells.borderStyle(cell), before.borderStyle(cell));
            QCOMPARE(cells.toolTipText(cell), before.toolTipText(cell));
        }
    }

    // 23 February red on a weekday and on a weekend; 28 May blue, or red on a
    // weekend.
    void holidayColours_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<runtime::Rgb>("colour");
        QTest::newRow("Friday 23 February 2024") << QDate(2024, 2, 23) << runtime::Red;
        QTest::newRow("Sunday 23 February 2025") << QDate(2025, 2, 23) << runtime::Red;
        QTest::newRow("Wednesday 28 May 2025") << QDate(2025, 5, 28) << runtime::Blue;
        QTest::newRow("Saturday 28 May 2022") << QDate(2022, 5, 28) << runtime::Red;
        QTest::newRow("Thursday 17 July 2025") << QDate(2025, 7, 17) << runtime::Blue;
    }
    void holidayColours()
    {
        QFETCH(QDate, day);
        QFETCH(runtime::Rgb, colour);
        // Painting with the other mark colour shows the list really wrote.
        for (runtime::Rgb paint : {Green, runtime::Blue, runtime::Red}) {
            MemoryDayCells cells = monthfill::filledMonth(day.year(), day.month(), QDate(day.year(), 1, 31));
            repaintMonth(day.year(), day.month(), paint, cells);
            QCOMPARE(cells.foreColor(monthfill::cellOfDay(day.year(), day.month(), day.day())), colour);
        }
    }

    // The list's two tooltips are written even on a cell that had none.
    void listToolTips()
    {
        MemoryDayCells cells;
        const int w = firstWeekdayOfMonth(2025, 2);
        for (int cell = 0; cell < CellCount; ++cell)
            cells.setCaption(cell, cellCaption(w, 28, cell));
        repaintMonth(2025, 2, Green, cells);
        QCOMPARE(cells.toolTipText(monthfill::cellOfDay(2025, 2, 23)), QStringLiteral("День защитника Отечества"));
    }

    // April and August: only the colour and the red weekend; April's
    // tooltip stays.
    void unlistedMonths_data()
    {
        QTest::addColumn<int>("month");
        QTest::newRow("April") << 4;
        QTest::newRow("August") << 8;
    }
    void unlistedMonths()
    {
        QFETCH(int, month);
        MemoryDayCells cells = monthfill::filledMonth(2025, month, QDate(2025, 1, 7));
        repaintMonth(2025, month, Green, cells);
        for (int cell = 0; cell < CellCount; ++cell)
            QCOMPARE(cells.foreColor(cell), isWeekendCell(cell) ? runtime::Red : Green);
        if (month == 4)
            QCOMPARE(cells.toolTipText(13), QStringLiteral("День селёдки"));
    }

    // Today's cell loses its blue but keeps frame and tooltip.
    void todayKeepsFrame()
    {
        const QDate today(2025, 3, 6);
        MemoryDayCells cells = monthfill::filledMonth(2025, 3, today);
        const int cell = monthfill::cellOfDay(2025, 3, 6);
        QCOMPARE(cells.foreColor(cell), runtime::Blue);
        repaintMonth(2025, 3, Green, cells);
        QCOMPARE(cells.foreColor(cell), Green);
        QCOMPARE(cells.borderStyle(cell), 1);
        QCOMPARE(cells.toolTipText(cell), todayTip(today));
    }

    // A click while the month is still filling leaves the fill where it was:
    // it completes in its 37 ticks with every number in place.
    void repaintDuringFill_data()
    {
        QTest::addColumn<int>("ticksBefore");
        QTest::newRow("before the first tick") << 0;
        QTest::newRow("after 1 tick") << 1;
        QTest::newRow("after 10 ticks") << 10;
        QTest::newRow("after 35 ticks") << 35;
    }
    void repaintDuringFill()
    {
        QFETCH(int, ticksBefore);
        const FillTickInput in = monthfill::input(2025, 1, QDate(2025, 1, 7));
        MemoryDayCells cells;
        FillCounters counters;
        for (int tick = 0; tick < ticksBefore; ++tick)
            QVERIFY(fillTick(in, counters, cells));
        const FillCounters held = counters;
        repaintMonth(2025, 1, Green, cells);
        QCOMPARE(counters.CellNo, held.CellNo);
        QCOMPARE(counters.DayNo, held.DayNo);
        QCOMPARE(monthfill::runToEnd(in, counters, cells), 37 - ticksBefore);
        for (int cell = 0; cell < CellCount; ++cell)
            QCOMPARE(cells.caption(cell), cellCaption(in.firstWeekday, in.length, cell));
        const int seventh = monthfill::cellOfDay(2025, 1, 7);
        QCOMPARE(cells.borderStyle(seventh), 1);
        QCOMPARE(cells.toolTipText(seventh), QStringLiteral("Рождество Христово"));
    }
};

QTEST_GUILESS_MAIN(TestRepaint)
#include "tst_repaint.moc"
