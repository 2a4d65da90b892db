// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/fill.h"
#include "calendar/holidays.h"
#include "monthfill.h"
#include "runtime/palette.h"

#include <QTest>

using namespace calendar;
using monthfill::todayTip;

namespace {

constexpr runtime::Rgb Design = runtime::rgb(0, 0, 0);

// Every cell as the month should end: its day or nothing.
void verifyNumbers(const MemoryDayCells &cells, int w, int length)
{
    for (int cell = 0; cell < CellCount; ++cell)
        QCOMPARE(cells.caption(cell), cellCaption(w, length, cell));
}

} // namespace

class TestFill : public QObject {
    Q_OBJECT
private slots:
    // 37 ticks, cells 0 to 36 once each, and the month ends with every number
    // in place, leap February included.
    void wholeMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        for (int year : {2024, 2025}) {
            for (int month = 1; month <= 12; ++month)
                QTest::addRow("%d-%02d", year, month) << year << month;
        }
        QTest::newRow("December 2024, w=7 L=31") << 2024 << 12;
        QTest::newRow("February 2021, w=1 L=28") << 2021 << 2;
    }
    void wholeMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        const FillTickInput in = monthfill::input(year, month, QDate(year + 1, 1, 1));
        MemoryDayCells cells;
        FillCounters counters;
        for (int tick = 1; tick < 37; ++tick)
            QVERIFY2(fillTick(in, counters, cells), qPrintable(QString::number(tick)));
        QVERIFY(!fillTick(in, counters, cells));
        QCOMPARE(counters.CellNo, qint16(37));
        QCOMPARE(counters.DayNo, qint16(38));
        verifyNumbers(cells, in.firstWeekday, in.length);
        for (int cell : WeekendCells)
            QCOMPARE(cells.foreColor(cell), runtime::Red);
    }

    // Mid-fill: the cells outside the month are empty from the first tick on,
    // the cells still ahead keep their design numbers, those behind hold
    // their days.
    void partway_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("ticks");
        QTest::newRow("January 2025 (w=3), one tick") << 2025 << 1 << 1;
        QTest::newRow("January 2025 (w=3), ten ticks") << 2025 << 1 << 10;
        QTest::newRow("December 2024 (w=7), one tick") << 2024 << 12 << 1;
        QTest::newRow("December 2024 (w=7), 20 ticks") << 2024 << 12 << 20;
        QTest::newRow("March 2021 (w=1), 5 ticks") << 2021 << 3 << 5;
    }
    void partway()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, ticks);
        const FillTickInput in = monthfill::input(year, month, QDate(year + 1, 1, 1));
        MemoryDayCells cells;
        FillCounters counters;
        for (int tick = 0; tick < ticks; ++tick)
            QVERIFY(fillTick(in, counters, cells));
        for (int cell = 0; cell < CellCount; ++cell) {
            const QString day = cellCaption(in.firstWeekday, in.length, cell);
            if (day.isEmpty())
                QCOMPARE(cells.caption(cell), QString());
            else if (cell < ticks)
                QCOMPARE(cells.caption(cell), day);
            else
                QCOMPARE(cells.caption(cell), QString::number(cell + 1));
        }
    }

    // Today's cell: framed with the today tooltip; blue on a weekday, red
    // again on a weekend once later ticks have passed.
    void todayMark_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<runtime::Rgb>("colour");
        QTest::newRow("Thursday 6 March 2025") << QDate(2025, 3, 6) << runtime::Blue;
        QTest::newRow("Saturday 15 March 2025") << QDate(2025, 3, 15) << runtime::Red;
        QTest::newRow("Sunday 2 March 2025") << QDate(2025, 3, 2) << runtime::Red;
        QTest::newRow("Monday 1 July 2024, cell 0") << QDate(2024, 7, 1) << runtime::Blue;
        QTest::newRow("Tuesday 31 December 2024, cell 36") << QDate(2024, 12, 31) << runtime::Blue;
        QTest::newRow("Thursday 29 February 2024") << QDate(2024, 2, 29) << runtime::Blue;
    }
    void todayMark()
    {
        QFETCH(QDate, today);
        QFETCH(runtime::Rgb, colour);
        const int year = today.year();
        const int month = today.month();
        const MemoryDayCells cells = monthfill::filledMonth(year, month, today);
        const int todayCell = monthfill::cellOfDay(year, month, today.day());
        for (int cell = 0; cell < CellCount; ++cell) {
            if (cell == todayCell) {
                QCOMPARE(cells.borderStyle(cell), 1);
                QCOMPARE(cells.foreColor(cell), colour);
                QCOMPARE(cells.toolTipText(cell), todayTip(today));
            } else {
                // Other cells may carry holiday marks, never today's.
                QCOMPARE(cells.borderStyle(cell), 0);
                QVERIFY(!cells.toolTipText(cell).startsWith(QStringLiteral("Сегодня")));
                if (isWeekendCell(cell))
                    QCOMPARE(cells.foreColor(cell), runtime::Red);
                else if (cells.toolTipText(cell).isEmpty())
                    QCOMPARE(cells.foreColor(cell), Design);
            }
        }
    }

    void todayTooltipText()
    {
        const QDate today(2025, 3, 6);
        FillTickInput in = monthfill::input(2025, 3, today);
        in.todayText = QStringLiteral("06.03.2025");
        MemoryDayCells cells;
        FillCounters counters;
        monthfill::runToEnd(in, counters, cells);
        QCOMPARE(cells.toolTipText(monthfill::cellOfDay(2025, 3, 6)), QStringLiteral("Сегодня 06.03.2025"));
    }

    // The cell holding today's number in another month, or in the same month
    // of another year, gets nothing.
    void noMarkInOtherMonths_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("today");
        QTest::newRow("April with today 6 March") << 2025 << 4 << QDate(2025, 3, 6);
        QTest::newRow("June with today 11 May") << 2025 << 6 << QDate(2025, 5, 11);
        QTest::newRow("August with today 6 September") << 2025 << 8 << QDate(2025, 9, 6);
        QTest::newRow("no today at all") << 2025 << 10 << QDate();
    }
    void noMarkInOtherMonths()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, today);
        const MemoryDayCells cells = monthfill::filledMonth(year, month, today);
        for (int cell = 0; cell < CellCount; ++cell) {
            QCOMPARE(cells.borderStyle(cell), 0);
            QVERIFY(!cells.toolTipText(cell).startsWith(QStringLiteral("Сегодня")));
        }
        if (today.isValid()) {
            const int sameNumber = monthfill::cellOfDay(year, month, today.day());
            QCOMPARE(cells.caption(sameNumber), QString::number(today.day()));
            QVERIFY(cells.foreColor(sameNumber) != runtime::Blue);
        }
    }

    // The today test reads the caption the tick has just written: the design
    // number that happens to equal today's day ahead of the fill is no match.
    void todayNotMarkedAheadOfTheFill()
    {
        // January 2025 has w = 3: cell 5 shows "6" until its own tick, while
        // the 6th stands in cell 7.
        const QDate today(2025, 1, 6);
        const FillTickInput in = monthfill::input(2025, 1, today);
        MemoryDayCells cells;
        FillCounters counters;
        for (int tick = 0; tick < 5; ++tick)
            fillTick(in, counters, cells);
        QCOMPARE(cells.caption(5), QStringLiteral("6"));
        QCOMPARE(cells.borderStyle(5), 0);
        QCOMPARE(cells.borderStyle(7), 0);
        monthfill::runToEnd(in, counters, cells);
        QCOMPARE(cells.borderStyle(5), 0);
        QCOMPARE(cells.borderStyle(7), 1);
    }

    // The today mark writes frame, then colour, then tooltip, after the
    // weekend colouring of its tick.
    void todayMarkOrder()
    {
        const QDate today(2025, 3, 6);
        const int cell = monthfill::cellOfDay(2025, 3, 6);
        const FillTickInput in = monthfill::input(2025, 3, today);
        monthfill::RecordingCells cells;
        FillCounters counters{qint16(cell), qint16(cell + 1)};
        fillTick(in, counters, cells);
        const int border = cells.log.indexOf(QStringLiteral("border %1 1").arg(cell));
        const int colour = cells.log.indexOf(QStringLiteral("colour %1 0000ff").arg(cell));
        const int tip = cells.log.indexOf(QStringLiteral("tip %1 ").arg(cell) + todayTip(today));
        const int lastWeekend = cells.log.indexOf(QStringLiteral("colour 34 ff0000"));
        QVERIFY(lastWeekend >= 0);
        QVERIFY(lastWeekend < border);
        QVERIFY(border < colour);
        QVERIFY(colour < tip);
    }

    // Some other code left CellNo at 36 mid-fill: the next tick writes cell 36
    // with DayNo's text, the one after addresses the missing cell 37 and only
    // blanks and colours; the fill then stops, cells ahead keeping their
    // design numbers.
    void jumpedCellNo_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("cell36");
        // December 2024: w = 7, L = 31, so nothing after the month blanks 36;
        // it gets DayNo - 6 = 11 - 6.
        QTest::newRow("December 2024 after 10 ticks") << 2024 << 12 << 10 << "5";
        // January 2025: w = 3, L = 31, cell 36 lies after the month.
        QTest::newRow("January 2025 after 10 ticks") << 2025 << 1 << 10 << "";
        QTest::newRow("January 2025 after 1 tick") << 2025 << 1 << 1 << "";
    }
    void jumpedCellNo()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, ticks);
        QFETCH(QString, cell36);
        // Today is a day ahead of the fill, so its mark must never appear.
        const QDate today(year, month, 25);
        const FillTickInput in = monthfill::input(year, month, today);
        monthfill::RecordingCells cells;
        FillCounters counters;
        for (int tick = 0; tick < ticks; ++tick)
            QVERIFY(fillTick(in, counters, cells));
        counters.CellNo = 36;
        QVERIFY(fillTick(in, counters, cells));
        QCOMPARE(cells.caption(36), cell36);
        QCOMPARE(counters.CellNo, qint16(37));

        cells.log.clear();
        QVERIFY(!fillTick(in, counters, cells));
        QCOMPARE(counters.CellNo, qint16(38));
        for (const QString &write : std::as_const(cells.log)) {
            // Only the blanking of the runs outside the month and the
            // weekend colouring remain.
            QVERIFY2((write.startsWith(QStringLiteral("caption ")) && write.endsWith(QLatin1Char(' ')))
                         || write.endsWith(QStringLiteral(" ff0000")),
                     qPrintable(write));
        }
        for (int cell = ticks; cell < 36; ++cell) {
            const QString day = cellCaption(in.firstWeekday, in.length, cell);
            QCOMPARE(cells.caption(cell), day.isEmpty() ? QString() : QString::number(cell + 1));
            QCOMPARE(cells.borderStyle(cell), 0);
        }
    }

    // Counters left out of range by some other code: the fill stops as soon
    // as either reaches the stop value, never running on past it.
    void strayCounters_data()
    {
        QTest::addColumn<int>("cellNo");
        QTest::addColumn<int>("dayNo");
        QTest::addColumn<int>("ticks");
        QTest::newRow("CellNo -5: DayNo ends it") << -5 << 1 << 37;
        QTest::newRow("both negative") << -20 << -3 << 41;
        QTest::newRow("CellNo past the stop value") << 100 << 1 << 1;
        QTest::newRow("DayNo past the stop value") << 3 << 40 << 1;
        QTest::newRow("both at the 16-bit limit") << 32767 << 32767 << 1;
    }
    void strayCounters()
    {
        QFETCH(int, cellNo);
        QFETCH(int, dayNo);
        QFETCH(int, ticks);
        const FillTickInput in = monthfill::input(2025, 1, QDate(2025, 1, 7));
        MemoryDayCells cells;
        FillCounters counters{qint16(cellNo), qint16(dayNo)};
        QCOMPARE(monthfill::runToEnd(in, counters, cells, 1000), ticks);
        QVERIFY(counters.CellNo == FillStopValue || counters.DayNo == FillStopValue);
    }
};

QTEST_GUILESS_MAIN(TestFill)
#include "tst_fill.moc"
