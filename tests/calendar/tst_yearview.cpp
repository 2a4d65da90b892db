// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/holidays.h"
#include "calendar/yearview.h"
#include "monthfill.h"

#include <QTest>

using namespace calendar;

// Checks the calendar's year view through plain function calls: the fill of each month in a chosen
// year, the spoken names of its cells, and the date arithmetic behind moving the focus and
// changing the year. Tests with many cases take their rows from the slot of the same name ending
// in _data, and the declarations here let their column types pass through Qt Test's table. Today's
// date is handed in as an argument, so the results don't depend on the clock. The tests share no
// state and can run in any order.
Q_DECLARE_METATYPE(calendar::FocusMove)
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

// What one year must look like, written out as numbers so that the fill is checked against a table
// rather than against the same date arithmetic. The weekdays are indexed by month - 1.
struct ShownYear {
    int year;
    std::array<int, 12> firstWeekdays;  // of the 1st of each month, 1 = Monday
    int februaryLength;
};

} // namespace

// The macro has to stand at global scope and after the complete type. The shown column of
// shownYear needs it.
Q_DECLARE_METATYPE(ShownYear)

class TestYearView : public QObject {
    Q_OBJECT
private slots:
    // Weekdays of the 1st from Python's proleptic Gregorian datetime module
    // (date(y, m, 1).isoweekday()).
    void shownYear_data()
    {
        QTest::addColumn<ShownYear>("shown");
        // January 1900 starts on a Monday (1); its 31 days are four weeks and three days, so
        // February starts on 4. February's 28 days leave March on 4 as well, whereas in a leap
        // year such as 2000 March moves on by one, from 2 to 3.
        QTest::newRow("1900, no leap year") << ShownYear{1900, {1, 4, 4, 7, 2, 5, 7, 3, 6, 1, 4, 6}, 28};
        QTest::newRow("2000, leap year") << ShownYear{2000, {6, 2, 3, 6, 1, 4, 6, 2, 5, 7, 3, 5}, 29};
        QTest::newRow("2027") << ShownYear{2027, {5, 1, 1, 4, 6, 2, 4, 7, 3, 5, 1, 3}, 28};
        QTest::newRow("2028, leap year") << ShownYear{2028, {6, 2, 3, 6, 1, 4, 6, 2, 5, 7, 3, 5}, 29};
        QTest::newRow("2100, no leap year") << ShownYear{2100, {5, 1, 1, 4, 6, 2, 4, 7, 3, 5, 1, 3}, 28};
        QTest::newRow("2499") << ShownYear{2499, {4, 7, 7, 3, 5, 1, 3, 6, 2, 4, 7, 2}, 28};
    }
    // Another year's fill: its own weekdays and lengths, its weekends and
    // holiday marks, and no today mark even on today's day and month.
    void shownYear()
    {
        QFETCH(ShownYear, shown);
        // A date inside one of the tested years, so the 2027 row covers the marked case and the
        // other rows the unmarked one.
        const QDate today(2027, 3, 16);
        const QString todayText = QStringLiteral("16.03.2027");
        for (int month = 1; month <= 12; ++month) {
            const FillTickInput input = monthFillInput(shown.year, month, today, todayText);
            const int w = shown.firstWeekdays[month - 1];
            // February's length comes from the table, which keeps the leap year rule independent
            // of QDate; the other months don't vary.
            const int length = month == 2 ? shown.februaryLength : QDate(shown.year, month, 1).daysInMonth();
            QCOMPARE(input.firstWeekday, w);
            QCOMPARE(input.length, length);
            // Today is passed on for every month of its year, not just for March; the border check
            // below makes sure that only March shows it.
            QCOMPARE(input.today.isValid(), shown.year == today.year());

            const MemoryDayCells cells = filledMonth(input);
            QCOMPARE(cells.cell(dayCell(w, 1)).caption, QStringLiteral("1"));
            QCOMPARE(cells.cell(dayCell(w, length)).caption, QString::number(length));
            // The cell right after the last day must be blank, which catches a month filled one
            // day too long.
            QVERIFY(cells.cell(dayCell(w, length) + 1).caption.isEmpty());
            for (int cell : WeekendCells)
                QCOMPARE(cells.foreColor(cell), runtime::Red);
            for (int cell = 0; cell < CellCount; ++cell) {
                // Compares both ways for every cell: the border must be there on 16 March 2027 and
                // absent everywhere else.
                QCOMPARE(cells.borderStyle(cell) == 1, shown.year == 2027 && month == 3 && cell == dayCell(w, 16));
            }
        }
        // Victory Day keeps its day and tooltip in every year; on a weekday
        // it also keeps its red, as on a weekend.
        const int mayW = shown.firstWeekdays[4];
        const MemoryDayCells may = filledMonth(monthFillInput(shown.year, 5, today, todayText));
        QCOMPARE(may.toolTipText(dayCell(mayW, 9)), QStringLiteral("День Победы"));
        QCOMPARE(may.foreColor(dayCell(mayW, 9)), runtime::Red);
        // The navy's day is the last Sunday of July, whatever its date.
        const int julyW = shown.firstWeekdays[6];
        const MemoryDayCells july = filledMonth(monthFillInput(shown.year, 7, today, todayText));
        int navyDays = 0;
        // July has 31 days, so its last seven, 25 to 31, hold exactly one Sunday, and that is the
        // last of the month: the 25th in 2027, the 30th in 2028.
        for (int day = 25; day <= 31; ++day) {
            const bool sunday = QDate(shown.year, 7, day).dayOfWeek() == Qt::Sunday;
            const bool marked = july.toolTipText(dayCell(julyW, day)) == QStringLiteral("День Военно-Морского Флота");
            QCOMPARE(marked, sunday);
            navyDays += marked;
        }
        QCOMPARE(navyDays, 1);
    }

    void todayOnlyInItsYear()
    {
        const QDate today(2028, 2, 29);
        const FillTickInput same = monthFillInput(2028, 2, today, QStringLiteral("29.02.2028"));
        QCOMPARE(same.today, today);
        QCOMPARE(same.todayText, QStringLiteral("29.02.2028"));
        const MemoryDayCells february = filledMonth(same);
        // 1 February 2028 is a Tuesday, hence the 2.
        QCOMPARE(february.borderStyle(dayCell(2, 29)), 1);
        QCOMPARE(february.toolTipText(dayCell(2, 29)), QStringLiteral("Сегодня 29.02.2028"));

        // 2032 is a leap year too, so 29 February exists there and only the differing year can be
        // the reason for dropping today. The text has to go along with the date.
        const FillTickInput other = monthFillInput(2032, 2, today, QStringLiteral("29.02.2028"));
        QVERIFY(!other.today.isValid());
        QVERIFY(other.todayText.isEmpty());
    }

    // Every year shown: the day each cell stands for is the arithmetic of its
    // weekday row and week column.
    void cellNamesEveryYear()
    {
        for (int year = FirstShownYear; year <= LastShownYear; ++year) {
            for (int month = 1; month <= 12; ++month) {
                const QDate first(year, month, 1);
                const int w = first.dayOfWeek();
                for (int cell = 0; cell < CellCount; ++cell) {
                    // Cell w - 1 holds the 1st. In February 2028 w is 2, so cell 0 gives 31
                    // January, whose month differs and whose name must be empty, and cell 1 gives
                    // 1 February.
                    const QDate day = first.addDays(cell - (w - 1));
                    const QString expected = day.month() == month ? calendar::fullDateName(day) : QString();
                    // A plain comparison keeps this long loop cheap: the message naming the year,
                    // month and cell is put together only on a mismatch.
                    if (cellName(year, month, cell) != expected)
                        QFAIL(qPrintable(QStringLiteral("%1-%2 cell %3").arg(year).arg(month).arg(cell)));
                }
            }
        }
    }

    // The names a screen reader speaks; the weekdays from Python's datetime.
    void fullDateName_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("16 March 2027") << QDate(2027, 3, 16) << QStringLiteral("вторник, 16 марта 2027 г.");
        QTest::newRow("1 January 2028") << QDate(2028, 1, 1) << QStringLiteral("суббота, 1 января 2028 г.");
        QTest::newRow("29 February 2028") << QDate(2028, 2, 29) << QStringLiteral("вторник, 29 февраля 2028 г.");
        QTest::newRow("1 January 1900") << QDate(1900, 1, 1) << QStringLiteral("понедельник, 1 января 1900 г.");
        QTest::newRow("31 December 2499") << QDate(2499, 12, 31) << QStringLiteral("четверг, 31 декабря 2499 г.");
    }
    // This slot hides the function of the same name inside the class, so calls to the function
    // need the calendar:: prefix. The same goes for steppedYear and sameDayInYear.
    void fullDateName()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        // The tests run in the C locale: the name is Russian regardless.
        QCOMPARE(calendar::fullDateName(date), name);
    }

    void cellNameOutsideTheMonth()
    {
        // February 2028 starts on a Tuesday: cell 0 (Monday) is empty.
        QVERIFY(cellName(2028, 2, 0).isEmpty());
        QCOMPARE(cellName(2028, 2, 1), QStringLiteral("вторник, 1 февраля 2028 г."));
        QCOMPARE(cellName(2028, 2, 29), QStringLiteral("вторник, 29 февраля 2028 г."));
        // Cell 29 holds the 29th, so 30 is the first cell past the month. Even a 31-day month
        // starting on a Sunday ends at cell 36, which puts 37 beyond any month.
        QVERIFY(cellName(2028, 2, 30).isEmpty());
        QVERIFY(cellName(2028, 2, 37).isEmpty());
        QVERIFY(cellName(2028, 2, -1).isEmpty());
    }

    // Up and down move by a day, left and right by a week, since the rows are weekdays and the
    // columns weeks. An empty target means that the move would leave the shown years.
    void focus_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<FocusMove>("move");
        QTest::addColumn<std::optional<QDate>>("to");
        // Qt Test requires a value of exactly the column's type, so a plain QDate has to be
        // wrapped.
        const auto day = [](int y, int m, int d) { return std::optional<QDate>(QDate(y, m, d)); };
        QTest::newRow("down into February") << QDate(2027, 1, 31) << FocusMove::NextDay << day(2027, 2, 1);
        QTest::newRow("up into a common February") << QDate(2027, 3, 1) << FocusMove::PreviousDay << day(2027, 2, 28);
        QTest::newRow("up onto 29 February") << QDate(2028, 3, 1) << FocusMove::PreviousDay << day(2028, 2, 29);
        QTest::newRow("down from 29 February") << QDate(2028, 2, 29) << FocusMove::NextDay << day(2028, 3, 1);
        QTest::newRow("right onto 29 February") << QDate(2028, 2, 22) << FocusMove::NextWeek << day(2028, 2, 29);
        QTest::newRow("right from 29 February") << QDate(2028, 2, 29) << FocusMove::NextWeek << day(2028, 3, 7);
        QTest::newRow("left across a month") << QDate(2027, 4, 3) << FocusMove::PreviousWeek << day(2027, 3, 27);
        QTest::newRow("down into the next year") << QDate(2027, 12, 31) << FocusMove::NextDay << day(2028, 1, 1);
        QTest::newRow("up into the last year") << QDate(2028, 1, 1) << FocusMove::PreviousDay << day(2027, 12, 31);
        QTest::newRow("right into the next year") << QDate(2027, 12, 28) << FocusMove::NextWeek << day(2028, 1, 4);
        QTest::newRow("left into the last year") << QDate(2028, 1, 3) << FocusMove::PreviousWeek << day(2027, 12, 27);
        QTest::newRow("end of a common February") << QDate(2100, 2, 10) << FocusMove::MonthEnd << day(2100, 2, 28);
        QTest::newRow("end of a leap February") << QDate(2000, 2, 10) << FocusMove::MonthEnd << day(2000, 2, 29);
        // On the last day the move stays put instead of going on to the next month's end.
        QTest::newRow("end from the end") << QDate(2027, 4, 30) << FocusMove::MonthEnd << day(2027, 4, 30);
        QTest::newRow("end of the last year") << QDate(2499, 12, 31) << FocusMove::MonthEnd << day(2499, 12, 31);
        QTest::newRow("up from the first day") << QDate(1900, 1, 1) << FocusMove::PreviousDay << std::optional<QDate>();
        // 7 January less a week is 31 December 1899, outside the range; the 8th, in the next row,
        // just reaches 1 January 1900.
        QTest::newRow("left from the first week")
            << QDate(1900, 1, 7) << FocusMove::PreviousWeek << std::optional<QDate>();
        QTest::newRow("left from the second week") << QDate(1900, 1, 8) << FocusMove::PreviousWeek << day(1900, 1, 1);
        QTest::newRow("down from the last day") << QDate(2499, 12, 31) << FocusMove::NextDay << std::optional<QDate>();
        // 25 December 2499 plus a week is 1 January 2500, one day too far.
        QTest::newRow("right from the last week")
            << QDate(2499, 12, 25) << FocusMove::NextWeek << std::optional<QDate>();
    }
    void focus()
    {
        QFETCH(QDate, from);
        QFETCH(FocusMove, move);
        QFETCH(std::optional<QDate>, to);
        QCOMPARE(movedFocus(from, move), to);
    }

    void steppedYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("step");
        QTest::addColumn<std::optional<int>>("stepped");
        QTest::newRow("next") << 2027 << 1 << std::optional<int>(2028);
        QTest::newRow("previous") << 2027 << -1 << std::optional<int>(2026);
        QTest::newRow("down to the first") << 1901 << -1 << std::optional<int>(1900);
        // Stepping past either end gives no year, rather than stopping at the limit or wrapping
        // round.
        QTest::newRow("below the first") << 1900 << -1 << std::optional<int>();
        QTest::newRow("up to the last") << 2498 << 1 << std::optional<int>(2499);
        QTest::newRow("past the last") << 2499 << 1 << std::optional<int>();
    }
    void steppedYear()
    {
        QFETCH(int, year);
        QFETCH(int, step);
        QFETCH(std::optional<int>, stepped);
        QCOMPARE(calendar::steppedYear(year, step), stepped);
    }

    void sameDayInYear()
    {
        // 29 February falls back to the 28th when the target year has none, as in 2027 and 2100,
        // and is kept in 2032.
        QCOMPARE(calendar::sameDayInYear(QDate(2028, 2, 29), 2027), QDate(2027, 2, 28));
        QCOMPARE(calendar::sameDayInYear(QDate(2028, 2, 29), 2032), QDate(2032, 2, 29));
        QCOMPARE(calendar::sameDayInYear(QDate(2028, 2, 29), 2100), QDate(2100, 2, 28));
        QCOMPARE(calendar::sameDayInYear(QDate(2027, 3, 16), 2028), QDate(2028, 3, 16));
        QCOMPARE(calendar::sameDayInYear(QDate(2027, 12, 31), 1900), QDate(1900, 12, 31));
    }
};

// No application object is created, so the functions tested here have to work without one.
QTEST_APPLESS_MAIN(TestYearView)
#include "tst_yearview.moc"
