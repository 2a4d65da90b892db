// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdaymarks.h"
#include "monthfill.h"
#include "shippedyears.h"

#include <QTest>

using namespace calendar;
using monthfill::cellOfDay;

namespace {

constexpr runtime::Rgb Weekday = runtime::rgb(10, 20, 30);

// A month filled tick by tick as the window does, the days off marked after each tick.
MemoryDayCells filledWithDaysOff(const WorkYear &year, int month, QDate today = {})
{
    MemoryDayCells cells(Weekday);
    const FillTickInput in = monthfill::input(year.year(), month, today);
    FillCounters counters;
    bool more = true;
    while (more) {
        const int cell = counters.CellNo;
        more = fillTick(in, counters, cells);
        const QString todayText = today.month() == month ? monthfill::dateText(today) : QString();
        markWorkDaysAfterTick({year, month, Weekday, today, todayText}, cell, cells);
    }
    return cells;
}

} // namespace

class TestWorkdayMarks : public QObject {
    Q_OBJECT
private slots:
    void marksAfterTheFill_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<runtime::Rgb>("colour");
        QTest::addColumn<QString>("toolTip");
        // The fast or fast-free week of the day comes last: the Nativity fast
        // to 6 January, Svyatki from the 7th to the 17th.
        QTest::newRow("a January holiday") << QDate(2026, 1, 2) << runtime::Red
                                           << QStringLiteral("Новогодние каникулы\nРождественский пост");
        QTest::newRow("New Year keeps its mark") << QDate(2026, 1, 1) << runtime::Red
                                                 << QStringLiteral("День тельняшки; Новый год\nРождественский пост");
        QTest::newRow("a weekday off") << QDate(2026, 1, 9) << runtime::Red
                                       << QStringLiteral("Выходной день (перенесён с 3 января)\nСплошная седмица");
        QTest::newRow("a naval day on a plain Saturday") << QDate(2026, 1, 10) << runtime::Red
                                                         << QStringLiteral("День инженер-механика\nСплошная седмица");
        QTest::newRow("a worked Saturday, shortened") << QDate(2024, 11, 2) << Weekday
                                                      << QStringLiteral("Рабочий день (выходной перенесён на 30 апреля)\n"
                                                                        "Сокращённый рабочий день");
        QTest::newRow("a worked Saturday early in the month") << QDate(2018, 4, 28) << Weekday
                                                              << QStringLiteral("Рабочий день (выходной перенесён на 30 апреля)\n"
                                                                                "Сокращённый рабочий день");
        QTest::newRow("a naval day moved off") << QDate(2020, 5, 5) << runtime::Red
                                               << QStringLiteral("День водолаза\nВыходной день (перенесён с 5 января)");
        QTest::newRow("a shortened weekday") << QDate(2026, 11, 3) << Weekday << QStringLiteral("Сокращённый рабочий день");
        QTest::newRow("a non-working day by decree, in Lent")
            << QDate(2020, 3, 30) << runtime::Red
            << QStringLiteral("Нерабочий день (указ Президента от 25.03.2020 № 206)\nВеликий пост");
        QTest::newRow("a non-working day, shortened only in the norm")
            << QDate(2020, 4, 30) << runtime::Red << QStringLiteral("Нерабочий день (указ Президента от 02.04.2020 № 239)");
        QTest::newRow("a naval day on a non-working day") << QDate(2020, 5, 7) << runtime::Red
                                                          << QStringLiteral("День связиста, специалиста РТС,Р\n"
                                                                            "Нерабочий день (указ Президента от 28.04.2020 № 294)");
        QTest::newRow("a plain weekday") << QDate(2026, 11, 5) << Weekday << QString();
        QTest::newRow("a plain Wednesday") << QDate(2026, 11, 11) << Weekday << QStringLiteral("Постный день");
        // Pascha on 2 May 2027: 11 April, the fixed cell's Sunday, is in Lent;
        // every later tick writes the cell's mark again.
        QTest::newRow("April's fixed cell in Lent") << QDate(2027, 4, 11) << runtime::Red
                                                    << QStringLiteral("День селёдки\nВеликий пост");
        QTest::newRow("before 2013 the fast alone") << QDate(2012, 1, 3) << Weekday
                                                    << QStringLiteral("Рождественский пост");
    }
    void marksAfterTheFill()
    {
        QFETCH(QDate, date);
        QFETCH(runtime::Rgb, colour);
        QFETCH(QString, toolTip);
        const WorkYear year = shipped::year(date.year());
        const MemoryDayCells cells = filledWithDaysOff(year, date.month());
        const int cell = cellOfDay(date.year(), date.month(), date.day());
        QCOMPARE(cells.caption(cell), QString::number(date.day()));
        QCOMPARE(cells.foreColor(cell), colour);
        QCOMPARE(cells.toolTipText(cell), toolTip);
    }

    // The small mark stands by the shortened days alone, today's included.
    void shortenedMarks()
    {
        const MemoryDayCells cells = filledWithDaysOff(shipped::year(2024), 11, QDate(2024, 11, 2));
        QList<int> marked;
        for (int cell = 0; cell < CellCount; ++cell) {
            if (cells.cell(cell).shortenedMark)
                marked << cells.caption(cell).toInt();
        }
        QCOMPARE(marked, QList<int>({2}));
        QVERIFY(filledWithDaysOff(shipped::year(2026), 11).cell(cellOfDay(2026, 11, 3)).shortenedMark);
    }

    // Today says so first, then every other fact of the day; a worked
    // weekend today is blue, and the frame stays.
    void todaySaysEverything_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<runtime::Rgb>("colour");
        QTest::addColumn<QString>("facts");
        QTest::newRow("a worked Saturday, shortened")
            << QDate(2024, 11, 2) << runtime::Blue
            << QStringLiteral("Рабочий день (выходной перенесён на 30 апреля)\nСокращённый рабочий день");
        QTest::newRow("a weekday off") << QDate(2026, 1, 9) << runtime::Red
                                       << QStringLiteral("Выходной день (перенесён с 3 января)\nСплошная седмица");
        QTest::newRow("a holiday with its mark") << QDate(2026, 1, 1) << runtime::Red
                                                 << QStringLiteral("День тельняшки; Новый год\nРождественский пост");
        QTest::newRow("a holiday without one") << QDate(2026, 1, 5) << runtime::Red
                                               << QStringLiteral("Новогодние каникулы\nРождественский пост");
        QTest::newRow("April's fixed cell, rewritten by every tick") << QDate(2026, 4, 12) << runtime::Red
                                                                     << QStringLiteral("День селёдки");
        QTest::newRow("a plain weekday") << QDate(2026, 11, 5) << runtime::Blue << QString();
        QTest::newRow("before 2013, the marks and the fast-free week")
            << QDate(2012, 1, 7) << runtime::Red << QStringLiteral("Рождество Христово\nСплошная седмица");
    }
    void todaySaysEverything()
    {
        QFETCH(QDate, today);
        QFETCH(runtime::Rgb, colour);
        QFETCH(QString, facts);
        const MemoryDayCells cells = filledWithDaysOff(shipped::year(today.year()), today.month(), today);
        const int cell = cellOfDay(today.year(), today.month(), today.day());
        QCOMPARE(cells.foreColor(cell), colour);
        QCOMPARE(cells.borderStyle(cell), 1);
        QCOMPARE(cells.toolTipText(cell), monthfill::todayTip(today) + (facts.isEmpty() ? QString() : QLatin1Char('\n') + facts));
    }

    // A month-name click repaints every cell; the marks come back on top.
    void repaintKeepsTheMarks()
    {
        const WorkYear year = shipped::year(2024);
        MemoryDayCells cells = filledWithDaysOff(year, 11);
        const runtime::Rgb picked = runtime::rgb(1, 200, 3);
        for (int cell = 0; cell < CellCount; ++cell)
            cells.setForeColor(cell, runtime::Red);
        markWorkDays({year, 11, picked, {}, {}}, cells);
        QCOMPARE(cells.foreColor(cellOfDay(2024, 11, 2)), picked);
    }

    // One layout for every month: the heading, the norm, then the hint.
    void monthNameToolTips_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("2026 January") << 2026 << 1 << QStringLiteral("Щелчок")
                                      << QStringLiteral("Январь 2026\n15 рабочих дней, 16 выходных и праздничных; "
                                                        "120 часов при 40-часовой неделе\nЩелчок");
        QTest::newRow("2026 May") << 2026 << 5 << QString()
                                  << QStringLiteral("Май 2026\n19 рабочих дней, 12 выходных и праздничных; "
                                                    "151 час при 40-часовой неделе");
        QTest::newRow("2027 January, no decree")
            << 2027 << 1 << QStringLiteral("Щелчок")
            << QStringLiteral("Январь 2027\n15 рабочих дней, 16 выходных и праздничных; 120 часов при 40-часовой неделе\n"
                              "Постановление о переносе выходных дней 2027 года ещё не известно\nЩелчок");
        QTest::newRow("2012 January") << 2012 << 1 << QStringLiteral("Щелчок") << QStringLiteral("Январь 2012\nЩелчок");
        QTest::newRow("2012 February") << 2012 << 2 << QString() << QStringLiteral("Февраль 2012");
    }
    void monthNameToolTips()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, hint);
        QFETCH(QString, toolTip);
        QCOMPARE(monthNameToolTip(shipped::year(year), month, hint), toolTip);
    }
};

QTEST_APPLESS_MAIN(TestWorkdayMarks)
#include "tst_workdaymarks.moc"
