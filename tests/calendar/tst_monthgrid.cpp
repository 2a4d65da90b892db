// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/monthgrid.h"
#include "runtime/dates.h"

#include <QLocale>
#include <QTest>

using namespace calendar;

namespace {

// Sakamoto's weekday rule, 0 = Sunday: an independent check of the weekday.
int sakamotoWeekday(int y, int m, int d)
{
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months 13 and 14 of the previous year, so that a leap day
    // comes at the end of the counted year.
    if (m < 3)
        y -= 1;
    // For 1 January 2025, y becomes 2024 and the sum is 2024 + 506 - 20 + 5 + 0 + 1 = 2516, which
    // leaves 3 after division by 7: Wednesday.
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

} // namespace

// Checks the arithmetic that lays a month out on the grid. Cells are numbered down the columns, so
// cell % 7 is the weekday row from Monday and cell / 7 is the column. Captions are tested from a
// given first weekday w and length, while the functions that supply those two values are tested
// separately against QDate and a second weekday rule, so a failure points to one of the parts.
class TestMonthGrid : public QObject {
    Q_OBJECT
private slots:
    // Every w and every month length: the captions read 1, 2, ... L without a
    // gap, the 1st stands in column 0 in the row of its weekday, and the cells
    // around the month are empty.
    void cellRule_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("length");
        // Seven first weekdays by four lengths give 28 rows, which are all the shapes a month can
        // have.
        for (int w = 1; w <= 7; ++w) {
            for (int length = 28; length <= 31; ++length)
                QTest::addRow("w=%d L=%d", w, length) << w << length;
        }
    }
    void cellRule()
    {
        QFETCH(int, w);
        QFETCH(int, length);
        // The day expected in the next filled cell. It stays 1 until the month starts and ends at
        // length + 1.
        int next = 1;
        int firstCell = -1;
        int lastCell = -1;
        for (int cell = 0; cell < CellCount; ++cell) {
            const QString caption = cellCaption(w, length, cell);
            // An empty cell in the middle of the month fails here, because next is then neither 1
            // nor length + 1.
            if (caption.isEmpty()) {
                // Empty only before the 1st or after the last day.
                QVERIFY2(next == 1 || next == length + 1, qPrintable(QString::number(cell)));
                continue;
            }
            QCOMPARE(caption, QString::number(next));
            if (next == 1)
                firstCell = cell;
            lastCell = cell;
            ++next;
        }
        // Needed because the loop alone would accept a month that is never filled.
        QCOMPARE(next, length + 1);
        QCOMPARE(firstCell / 7, 0);
        QCOMPARE(firstCell % 7 + 1, w);
        QCOMPARE(lastCell - firstCell, length - 1);
        // Indexes just outside the grid give an empty caption, the same as an unused cell.
        QCOMPARE(cellCaption(w, length, -1), QString());
        QCOMPARE(cellCaption(w, length, CellCount), QString());
    }

    // The boundaries named for the grid: where the last days land.
    void cellRuleEdges_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("caption");
        // Day d is in cell d + w - 2, here 31 + 7 - 2 = 36. This is the latest any month can end,
        // and it is why the grid needs 37 cells.
        QTest::newRow("w=7 L=31: 31st in the last cell") << 7 << 31 << 36 << "31";
        QTest::newRow("w=7 L=31: 1st in cell 6") << 7 << 31 << 6 << "1";
        QTest::newRow("w=7 L=31: nothing before in cell 5") << 7 << 31 << 5 << "";
        QTest::newRow("w=7 L=30: 30th in cell 35") << 7 << 30 << 35 << "30";
        QTest::newRow("w=7 L=30: cell 36 empty") << 7 << 30 << 36 << "";
        QTest::newRow("w=6 L=31: 31st in cell 35") << 6 << 31 << 35 << "31";
        QTest::newRow("w=6 L=31: cell 36 empty") << 6 << 31 << 36 << "";
        QTest::newRow("w=1 L=28: 1st in cell 0") << 1 << 28 << 0 << "1";
        QTest::newRow("w=1 L=28: 28th in cell 27") << 1 << 28 << 27 << "28";
        QTest::newRow("w=1 L=28: cell 28 empty") << 1 << 28 << 28 << "";
        QTest::newRow("w=1 L=28: cell 36 empty") << 1 << 28 << 36 << "";
        // The same formula with d = 29 gives w + 27, from cell 28 for a Monday start to cell 34
        // for a Sunday start.
        for (int w = 1; w <= 7; ++w)
            QTest::addRow("leap February w=%d: 29th in cell w+27", w) << w << 29 << w + 27 << "29";
    }
    void cellRuleEdges()
    {
        QFETCH(int, w);
        QFETCH(int, length);
        QFETCH(int, cell);
        QFETCH(QString, caption);
        QCOMPARE(cellCaption(w, length, cell), caption);
    }

    // The century years matter most: 1900 and 2100 divide by 4 but are not leap years, while 2000
    // and 2400 are because they divide by 400.
    void leapYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("leap");
        QTest::newRow("2000, divisible by 400") << 2000 << true;
        QTest::newRow("2024") << 2024 << true;
        QTest::newRow("2400, divisible by 400") << 2400 << true;
        QTest::newRow("1900, century") << 1900 << false;
        QTest::newRow("2023") << 2023 << false;
        QTest::newRow("2100, century") << 2100 << false;
    }
    void leapYear()
    {
        QFETCH(int, year);
        QFETCH(bool, leap);
        QCOMPARE(isLeapYear(year), leap);
        QCOMPARE(monthLength(2, isLeapYear(year)), leap ? 29 : 28);
    }

    // Month lengths against the real calendar over a span of years, leap
    // years included.
    void monthLengthMatchesCalendar()
    {
        // The span takes in both 2000 and 2100, so the leap and the ordinary century are both
        // compared.
        for (int year = 1999; year <= 2101; ++year) {
            for (int month = 1; month <= 12; ++month)
                QCOMPARE(monthLength(month, isLeapYear(year)), QDate(year, month, 1).daysInMonth());
        }
        // A month outside 1 to 12 has length 0, whatever the leap flag says.
        QCOMPARE(monthLength(0, false), 0);
        QCOMPARE(monthLength(13, true), 0);
    }

    // Weekdays from a printed calendar, 1 = Monday.
    void firstWeekday_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("w");
        QTest::newRow("1 January 2025, Wednesday") << 2025 << 1 << 3;
        QTest::newRow("1 July 2024, Monday") << 2024 << 7 << 1;
        QTest::newRow("1 July 2029, Sunday") << 2029 << 7 << 7;
        QTest::newRow("1 July 2022, Friday") << 2022 << 7 << 5;
        QTest::newRow("1 January 2000, Saturday") << 2000 << 1 << 6;
        QTest::newRow("1 February 2024, Thursday") << 2024 << 2 << 4;
        QTest::newRow("1 January 2023, Sunday") << 2023 << 1 << 7;
        QTest::newRow("1 March 2021, Monday") << 2021 << 3 << 1;
        QTest::newRow("1 December 2024, Sunday") << 2024 << 12 << 7;
    }
    void firstWeekday()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, w);
        QCOMPARE(firstWeekdayOfMonth(year, month), w);
    }

    // Backed by an independent weekday rule over two centuries.
    void firstWeekdayEveryMonth()
    {
        for (int year = 1900; year <= 2100; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const int fromSunday = sakamotoWeekday(year, month, 1);
                // Only Sunday differs between the two numberings: 0 becomes 7, and Monday to
                // Saturday keep 1 to 6.
                const int fromMonday = fromSunday == 0 ? 7 : fromSunday;
                QCOMPARE(firstWeekdayOfMonth(year, month), fromMonday);
            }
        }
    }

    // The rows start with Monday, so w must not follow a locale whose week
    // starts on Sunday.
    void firstWeekdayIgnoresLocale()
    {
        // The default locale is shared by the whole process, so it is saved here and put back for
        // the tests that follow.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Confirms that the switch took effect; without it the test could pass under a
        // Monday-first locale and prove nothing.
        QCOMPARE(QLocale().firstDayOfWeek(), Qt::Sunday);
        // Both results are stored first so that the locale is restored before they are compared,
        // since a failed QCOMPARE returns at once.
        const int july2029 = firstWeekdayOfMonth(2029, 7);
        const int january2025 = firstWeekdayOfMonth(2025, 1);
        QLocale::setDefault(saved);
        QCOMPARE(july2029, 7);
        QCOMPARE(january2025, 3);
    }

    // An invalid month gives 1, the same as a month that starts on Monday, so the result alone
    // does not tell a caller that the month was wrong.
    void firstWeekdayOfNoMonth()
    {
        QCOMPARE(firstWeekdayOfMonth(2025, 0), 1);
        QCOMPARE(firstWeekdayOfMonth(2025, 13), 1);
    }

    // The Saturday row, then the Sunday row, each top column first.
    void weekendCells()
    {
        QCOMPARE(WeekendCells.size(), std::size_t(10));
        for (std::size_t i = 0; i < WeekendCells.size(); ++i) {
            // Entries 0 to 4 are cells 5, 12, 19, 26 and 33, entries 5 to 9 are cells 6, 13, 20,
            // 27 and 34. The order counts as well as the set, because the weekend colours are
            // written in this order.
            QCOMPARE(WeekendCells[i] % 7, i < 5 ? 5 : 6);
            QCOMPARE(WeekendCells[i] / 7, int(i % 5));
        }
        int weekend = 0;
        for (int cell = 0; cell < CellCount; ++cell) {
            // Compares the predicate with the list for every cell, so that neither can change
            // without the other.
            const bool listed = std::find(WeekendCells.begin(), WeekendCells.end(), cell) != WeekendCells.end();
            QCOMPARE(isWeekendCell(cell), listed);
            weekend += listed;
        }
        QCOMPARE(weekend, 10);
        // These indexes continue the Saturday and Sunday rows beyond the grid: 40 % 7 is 5 and 41
        // % 7 is 6. A test on the remainder alone would accept both.
        QVERIFY(!isWeekendCell(-2));
        QVERIFY(!isWeekendCell(40));
        QVERIFY(!isWeekendCell(41));
    }
};

// These tests use no widgets, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestMonthGrid)
#include "tst_monthgrid.moc"
