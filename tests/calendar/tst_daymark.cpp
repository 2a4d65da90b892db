// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/daymark.h"
#include "calendar/fill.h"
#include "calendar/monthsheet.h"
#include "calendar/repaint.h"
#include "monthfill.h"
#include "runtime/palette.h"

#include <QTest>

using namespace calendar;

namespace {

// Not black, so that a cell left black by mistake shows.
constexpr runtime::Rgb MonthColour = runtime::rgb(1, 2, 3);
constexpr runtime::Rgb Green = runtime::rgb(0, 128, 0);

// A month filled from its design state; `today` may lie in another month.
MemoryDayCells filled(int year, int month, QDate today)
{
    return filledMonth(monthfill::input(year, month, today), MonthColour);
}

DayMark markOf(QDate day, bool today, runtime::Rgb colour = MonthColour)
{
    return {day.year(), day.month(), monthfill::cellOfDay(day.year(), day.month(), day.day()), today,
            monthfill::dateText(day), colour};
}

// Every cell alike in caption, colour, frame and tooltip.
bool sameCells(const MemoryDayCells &actual, const MemoryDayCells &expected, QString &difference)
{
    for (int cell = 0; cell < CellCount; ++cell) {
        const MemoryDayCells::Cell a = actual.cell(cell);
        const MemoryDayCells::Cell e = expected.cell(cell);
        if (a.caption != e.caption || a.foreColor != e.foreColor || a.borderStyle != e.borderStyle
            || a.toolTipText != e.toolTipText) {
            difference = QStringLiteral("cell %1: \"%2\" %3 %4 \"%5\", expected \"%6\" %7 %8 \"%9\"")
                             .arg(cell)
                             .arg(a.caption)
                             .arg(a.foreColor, 6, 16, QLatin1Char('0'))
                             .arg(a.borderStyle)
                             .arg(a.toolTipText, e.caption)
                             .arg(e.foreColor, 6, 16, QLatin1Char('0'))
                             .arg(e.borderStyle)
                             .arg(e.toolTipText);
            return false;
        }
    }
    return true;
}

} // namespace

class TestDayMark : public QObject {
    Q_OBJECT
private slots:
    // Moving today from one day to the next leaves both months exactly as a
    // fill made on the new day leaves them: every day of seven years, with
    // every weekday of the 1st, two leap years, month ends, 28 and 29
    // February, holidays on weekdays and weekends, and April's cell 13.
    void movingTodayMatchesTheFill()
    {
        for (int year = 2024; year <= 2030; ++year) {
            for (QDate day(year, 1, 2); day.year() == year; day = day.addDays(1)) {
                const QDate before = day.addDays(-1);
                MemoryDayCells oldMonth = filled(year, before.month(), before);
                MemoryDayCells newMonth = day.month() == before.month() ? oldMonth : filled(year, day.month(), before);
                MemoryDayCells &beforeCells = day.month() == before.month() ? newMonth : oldMonth;
                markDay(markOf(before, false), beforeCells);
                markDay(markOf(day, true), newMonth);
                QString difference;
                QVERIFY2(sameCells(newMonth, filled(year, day.month(), day), difference),
                         qPrintable(day.toString(Qt::ISODate) + u' ' + difference));
                if (day.month() != before.month())
                    QVERIFY2(sameCells(oldMonth, filled(year, before.month(), day), difference),
                             qPrintable(before.toString(Qt::ISODate) + u' ' + difference));
            }
        }
    }

    // After a month-name click, the day that stops being today takes the
    // click's colour like its neighbours, and keeps its holiday's colour and
    // name where it has one.
    void oldDayAfterARepaint_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::newRow("a Thursday") << QDate(2027, 3, 11);
        QTest::newRow("a Saturday") << QDate(2027, 3, 13);
        QTest::newRow("8 March, a red holiday") << QDate(2027, 3, 8);
        QTest::newRow("19 March, a blue holiday") << QDate(2027, 3, 19);
        QTest::newRow("23 February, whose name the click puts back") << QDate(2027, 2, 23);
        QTest::newRow("April's cell 13") << QDate(2027, 4, 11);
        QTest::newRow("a fleet Sunday in July") << QDate(2027, 7, 25);
    }
    void oldDayAfterARepaint()
    {
        QFETCH(QDate, day);
        MemoryDayCells cells = filled(day.year(), day.month(), day);
        repaintMonth(day.year(), day.month(), Green, cells);
        markDay(markOf(day, false, Green), cells);
        MemoryDayCells elsewhere = filled(day.year(), day.month(), day.addMonths(1));  // today in another month
        repaintMonth(day.year(), day.month(), Green, elsewhere);
        QString difference;
        QVERIFY2(sameCells(cells, elsewhere, difference), qPrintable(difference));
    }

    // A cell outside 0 to 36 is left alone.
    void cellOutsideTheGrid()
    {
        monthfill::RecordingCells cells;
        markDay({2027, 3, 37, true, QStringLiteral("01.03.2027"), MonthColour}, cells);
        markDay({2027, 3, -1, false, QString(), MonthColour}, cells);
        QVERIFY(cells.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDayMark)
#include "tst_daymark.moc"
