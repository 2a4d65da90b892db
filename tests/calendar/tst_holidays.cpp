// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/holidays.h"
#include "calendar/monthgrid.h"
#include "monthfill.h"
#include "runtime/palette.h"

#include <QTest>

#include <map>

using namespace calendar;
using monthfill::todayTip;

Q_DECLARE_METATYPE(Trigger)

namespace {

// A sentinel colour, different from the red and blue the marks use. A cell that still shows it
// after a step proves the step wrote no colour there, which a default such as black could leave in
// doubt.
constexpr runtime::Rgb NotWritten = runtime::rgb(1, 2, 3);

// What one cell shows after the step. An untouched cell gives NotWritten and an empty tooltip.
struct Probe {
    runtime::Rgb colour;
    QString toolTip;
};

// The holiday step alone on one cell holding `caption`.
Probe probe(int month, const QString &caption, int cellNo, int dayNo)
{
    // Each probe starts from a fresh grid, so a mark left by an earlier caption cannot leak into
    // the next result.
    MemoryDayCells cells(NotWritten);
    // The caption has to be in place before the marks are applied, because day-text and
    // Sunday-range marks are matched against the text in the cell and not against a date.
    cells.setCaption(cellNo, caption);
    applyHolidayMarks(2025, month, cellNo, dayNo, cells);
    return {cells.foreColor(cellNo), cells.toolTipText(cellNo)};
}

using ToolTips = std::map<int, QString>;

} // namespace

// Checks the holiday marks at three depths. tableShape reads HolidayTable directly, probe() runs
// the holiday step on a single cell, and the monthfill helpers run whole month fills in which
// captions, the today mark, holiday marks and weekend colouring act on the same cells. The fill
// tests usually pass a "today" outside the month shown, so that the frame and tooltip of today
// stay out of the result unless a test is about them.
class TestHolidays : public QObject {
    Q_OBJECT
private slots:
    // Counts and colours from the holiday list: eight red marks, April's
    // mark with no colour, nothing in August.
    void tableShape()
    {
        // Index 0 is January. The running sum gives a month's first row in the table: 5 + 1 + 5 =
        // 11 rows come before April, so row 11 is April's single mark and rows 12 to 19 are May's.
        const int perMonth[12] = {5, 1, 5, 1, 8, 3, 4, 0, 1, 2, 4, 1};
        int counts[12] = {};
        QStringList reds;
        int previousMonth = 1;
        for (const HolidayMark &mark : HolidayTable) {
            // Starting from 1 also stops a month of 0 here, before it could index counts[-1]
            // below, since a failed QVERIFY leaves the function.
            QVERIFY(mark.month >= previousMonth);  // grouped by month, in order
            previousMonth = mark.month;
            ++counts[mark.month - 1];
            // Written as day.month, so "7.1" is 7 January. The later comparison is ordered, so it
            // pins the order of the red rows in the table as well as their number.
            if (mark.hasColour && mark.colour == runtime::Red)
                reds << QStringLiteral("%1.%2").arg(mark.first).arg(mark.month);
            if (mark.hasColour)
                QVERIFY(mark.colour == runtime::Red || mark.colour == runtime::Blue);
            // The comparisons bind tighter than ?:, so this reads as one rule per trigger: a
            // day-text mark names a single day, while the other triggers may span a range but not
            // a reversed one.
            QVERIFY(mark.trigger == Trigger::DayText ? mark.first == mark.last : mark.first <= mark.last);
        }
        for (int m = 0; m < 12; ++m)
            QCOMPARE(counts[m], perMonth[m]);
        QCOMPARE(reds, QStringList({"1.1", "7.1", "23.2", "8.3", "1.5", "9.5", "12.6", "4.11"}));
        // For a fixed-cell mark, first is a cell index and not a day of the month. Cell 13 holds
        // the 13th only when April starts on a Tuesday.
        QCOMPARE(HolidayTable[11].trigger, Trigger::FixedCell);
        QCOMPARE(HolidayTable[11].first, 13);
        QVERIFY(!HolidayTable[11].hasColour);
        // Row 14 is the third of May's rows. Its text stops in the middle of a word, and the test
        // holds the table to exactly that text.
        QCOMPARE(QString::fromUtf8(HolidayTable[14].toolTip), QStringLiteral("День связиста, специалиста РТС,Р"));
    }

    // Every day-text and Sunday-range mark against every day text and a few
    // near misses: it matches its own text (on a Sunday-row tick for the
    // ranges) and nothing else.
    void eachMarkOnlyItsText_data()
    {
        QTest::addColumn<int>("row");
        // The row index is passed instead of the mark itself, so the data column stays a plain int
        // and the test looks the mark up again.
        for (int row = 0; row < int(HolidayTable.size()); ++row) {
            const Trigger trigger = HolidayTable[row].trigger;
            // Fixed-cell marks are left out because they go by cell index and not by caption. The
            // row "13 April, fixed cell only" in spotChecks covers that side.
            if (trigger == Trigger::DayText || trigger == Trigger::SundayRange)
                QTest::addRow("%d.%d %s", HolidayTable[row].first, HolidayTable[row].month,
                              HolidayTable[row].toolTip)
                    << row;
        }
    }
    void eachMarkOnlyItsText()
    {
        QFETCH(int, row);
        const HolidayMark &mark = HolidayTable[row];
        const QString toolTip = QString::fromUtf8(mark.toolTip);
        // Together with the 31 days and the three padded forms added below, each mark meets 37
        // captions in two cells, 74 probes in all.
        QStringList captions{QString(), QStringLiteral("0"), QStringLiteral("32")};
        for (int day = 1; day <= 31; ++day)
            captions << QString::number(day);
        // For a mark on the 7th these are "07", " 7" and "7 ". All three convert to the number 7,
        // so they catch a match made by value instead of by text.
        captions << QStringLiteral("0%1").arg(mark.first) << QStringLiteral(" %1").arg(mark.first)
                 << QStringLiteral("%1 ").arg(mark.first);
        // Cell 6 is a Sunday-row tick (DayNo 7), cell 8 is not (DayNo 9).
        for (const auto &[cellNo, dayNo] : {std::pair{6, 7}, std::pair{8, 9}}) {
            for (const QString &caption : std::as_const(captions)) {
                bool ok = false;
                const int day = caption.toInt(&ok);
                // toInt accepts leading zeros and surrounding spaces, so ok alone would let "07"
                // through. Comparing with the number printed back rejects it: "07" is not "7". The
                // empty caption already fails on ok.
                const bool ownText = ok && caption == QString::number(day) && day >= mark.first && day <= mark.last;
                // A range of 8 to 14 with the caption "10" is expected at DayNo 7, where 7 % 7 is
                // 0, but not at DayNo 9, where the remainder is 2. A day-text mark is expected at
                // both.
                const bool expected = ownText && (mark.trigger == Trigger::DayText || dayNo % 7 == 0);
                const Probe got = probe(mark.month, caption, cellNo, dayNo);
                // Kept in a named QByteArray because the checks below take a raw pointer into it,
                // which must outlive the expression that builds the text.
                const QByteArray where = QStringLiteral("caption '%1' cell %2").arg(caption).arg(cellNo).toUtf8();
                // Compares with this mark's own tooltip and not with an empty one, since another
                // mark of the same month may rightly answer to the caption being tried.
                QVERIFY2((got.toolTip == toolTip) == expected, where.constData());
                if (expected)
                    QVERIFY2(got.colour == mark.colour, where.constData());
            }
        }
    }

    // Spot checks from the holiday list: the same day number means different
    // things in different months, and the text must match exactly.
    void spotChecks_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<runtime::Rgb>("colour");
        QTest::addColumn<QString>("toolTip");
        // The 1st is marked in January, May and June with different texts, and June's is blue, so
        // a lookup that ignored the month would fail on at least one of these rows.
        QTest::newRow("1 January") << 1 << "1" << runtime::Red << "День тельняшки; Новый год";
        QTest::newRow("1 May") << 5 << "1" << runtime::Red << "День весны и труда";
        QTest::newRow("1 June, blue") << 6 << "1" << runtime::Blue << "День Северного флота";
        QTest::newRow("7 January") << 1 << "7" << runtime::Red << "Рождество Христово";
        QTest::newRow("7 May, cut mid-word") << 5 << "7" << runtime::Blue << "День связиста, специалиста РТС,Р";
        QTest::newRow("8 March") << 3 << "8" << runtime::Red << "Международный Женский день";
        QTest::newRow("8 September") << 9 << "8" << runtime::Blue
                                     << "Праздник Новороссийского военно-морского района";
        QTest::newRow("8 October") << 10 << "8" << runtime::Blue << "День командира корабля";
        QTest::newRow("9 May") << 5 << "9" << runtime::Red << "День Победы";
        QTest::newRow("9 December") << 12 << "9" << runtime::Blue << "День Каспийского высшего военно-морского училища";
        QTest::newRow("4 November") << 11 << "4" << runtime::Red << "День народного единства";
        QTest::newRow("30 October") << 10 << "30" << runtime::Blue << "День моряка-надводника";
        QTest::newRow("17 July") << 7 << "17" << runtime::Blue << "День авиации ВМФ";
        // From here on the rows expect no write at all: the sentinel colour stays and the tooltip
        // stays empty.
        QTest::newRow("leading zero 07 January") << 1 << "07" << NotWritten << "";
        QTest::newRow("leading space 7 January") << 1 << " 7" << NotWritten << "";
        QTest::newRow("8 August, no marks") << 8 << "8" << NotWritten << "";
        // April does have a mark with the number 13, but the probe uses cell 10, and the caption
        // must not trigger it.
        QTest::newRow("13 April, fixed cell only") << 4 << "13" << NotWritten << "";
        // Months 0 and 13 lie just outside the valid range and must match nothing.
        QTest::newRow("month 0") << 0 << "1" << NotWritten << "";
        QTest::newRow("month 13") << 13 << "1" << NotWritten << "";
    }
    void spotChecks()
    {
        QFETCH(int, month);
        QFETCH(QString, caption);
        QFETCH(runtime::Rgb, colour);
        QFETCH(QString, toolTip);
        // Cell 10 with DayNo 11 is in the Thursday row, so no Sunday-range mark can take part. The
        // weekend colouring does not run here either, so the colour seen is the mark's own.
        const Probe got = probe(month, caption, 10, 11);
        QCOMPARE(got.colour, colour);
        QCOMPARE(got.toolTip, toolTip);
    }

    // The equinox on its day in Moscow time, with its instant; the days
    // beside it carry no mark.
    void marchEquinox_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("2025") << 2025 << 20 << "День весеннего равноденствия, 20 марта 12:01";
        // Moscow is three hours ahead of UTC, so 00:24 on the 21st is 21:24 UTC on the 20th. A
        // date taken before the shift would put the mark one day early.
        QTest::newRow("2023, just after midnight") << 2023 << 21 << "День весеннего равноденствия, 21 марта 00:24";
        // 19 March has a mark of its own, so this row also shows that the equinox text wins when
        // both fall on the same day.
        QTest::newRow("2096") << 2096 << 19 << "День весеннего равноденствия, 19 марта 17:02";
    }
    void marchEquinox()
    {
        QFETCH(int, year);
        QFETCH(int, day);
        QFETCH(QString, toolTip);
        // The "today" passed in is 1 January of the next year, which keeps the today mark out of
        // this March.
        const MemoryDayCells cells = monthfill::filledMonth(year, 3, QDate(year + 1, 1, 1));
        const int cell = monthfill::cellOfDay(year, 3, day);
        QCOMPARE(cells.toolTipText(cell), toolTip);
        // The three rows fall on a Thursday, a Tuesday and a Monday, so each expects blue. The
        // weekend branch is there for years added later.
        QCOMPARE(cells.foreColor(cell), isWeekendCell(cell) ? runtime::Red : runtime::Blue);
        for (int other : {day - 1, day + 1}) {
            // For 2025 this skips the 19th and for 2023 the 22nd, leaving one neighbour each. For
            // 2096 both the 18th and the 20th are checked.
            if (other != 19 && other != 22)  // the submariners' and the Baltic's days
                QVERIFY(cells.toolTipText(monthfill::cellOfDay(year, 3, other)).isEmpty());
        }
    }

    // A cell index off the grid is read and written by no step.
    void offTheGrid()
    {
        // The grid holds cells 0 to 36, so -1 and 37 are the nearest indexes outside it.
        for (int cellNo : {-1, 37, 38, 1000}) {
            monthfill::RecordingCells cells;
            applyHolidayMarks(2025, 1, cellNo, 7, cells);
            // DayNo 35 is a multiple of 7, so the Sunday-row condition holds and cannot be what
            // keeps the July ranges quiet.
            applyHolidayMarks(2025, 7, cellNo, 35, cells);
            applyHolidayMarks(2025, 3, cellNo, 20, cells);
            QVERIFY2(cells.log.isEmpty(), qPrintable(cells.log.join(QLatin1Char('|'))));
        }
        monthfill::RecordingCells cells;
        // The right month with the neighbouring cell, then the right cell with the neighbouring
        // month: each call misses by one condition.
        applyFixedCellMarks(4, 14, cells);
        applyFixedCellMarks(5, 13, cells);  // only April has a fixed cell
        QVERIFY(cells.log.isEmpty());
    }

    // Today on a holiday: the mark replaces the today colour and tooltip but
    // the frame stays; on a weekend the colour ends red.
    void todayOnHoliday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<runtime::Rgb>("colour");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("Friday 23 February 2024 (leap)") << QDate(2024, 2, 23) << runtime::Red
                                                         << "День защитника Отечества";
        QTest::newRow("Thursday 23 February 2023") << QDate(2023, 2, 23) << runtime::Red
                                                    << "День защитника Отечества";
        QTest::newRow("Friday 10 January 2025, blue") << QDate(2025, 1, 10) << runtime::Blue
                                                       << "День инженер-механика";
        // The mark itself is blue, and red is expected because weekend colouring has the last word
        // on cells of the Saturday and Sunday rows.
        QTest::newRow("Sunday 25 January 2026, blue on a weekend") << QDate(2026, 1, 25) << runtime::Red
                                                                    << "День штурмана";
        // This month starts on a Monday, so the holiday is in the very first cell of the fill.
        QTest::newRow("Monday 1 January 2024, cell 0") << QDate(2024, 1, 1) << runtime::Red
                                                        << "День тельняшки; Новый год";
        QTest::newRow("Wednesday 17 July 2024") << QDate(2024, 7, 17) << runtime::Blue << "День авиации ВМФ";
    }
    void todayOnHoliday()
    {
        QFETCH(QDate, today);
        QFETCH(runtime::Rgb, colour);
        QFETCH(QString, toolTip);
        const MemoryDayCells cells = monthfill::filledMonth(today.year(), today.month(), today);
        const int cell = monthfill::cellOfDay(today.year(), today.month(), today.day());
        // Confirms that cellOfDay picked the right cell before its colour and tooltip are judged.
        QCOMPARE(cells.caption(cell), QString::number(today.day()));
        // Border style 1 is the frame of today. A marked day that is not today has 0, as
        // blueMarkOnWeekend checks.
        QCOMPARE(cells.borderStyle(cell), 1);
        QCOMPARE(cells.foreColor(cell), colour);
        QCOMPARE(cells.toolTipText(cell), toolTip);
    }

    // A blue mark on a Saturday or Sunday ends red once the fill has passed
    // it, keeping its tooltip.
    void blueMarkOnWeekend_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("Sunday 25 January 2026") << QDate(2026, 1, 25) << "День штурмана";
        QTest::newRow("Saturday 28 May 2022") << QDate(2022, 5, 28) << "День пограничника";
        QTest::newRow("Saturday 9 December 2023") << QDate(2023, 12, 9)
                                                  << "День Каспийского высшего военно-морского училища";
    }
    void blueMarkOnWeekend()
    {
        QFETCH(QDate, day);
        QFETCH(QString, toolTip);
        // Guards the data rows: Qt numbers Saturday 6 and Sunday 7, and a weekday added by mistake
        // would test nothing about weekends.
        QVERIFY(day.dayOfWeek() >= 6);
        // 30 June is outside the month of each data row, so no frame is expected below.
        const MemoryDayCells cells = monthfill::filledMonth(day.year(), day.month(), QDate(day.year(), 6, 30));
        const int cell = monthfill::cellOfDay(day.year(), day.month(), day.day());
        // The date and the grid must agree. January 2026 starts on a Thursday, so the 25th is in
        // cell 24 + 3 = 27, and 27 % 7 = 6 is the Sunday row.
        QVERIFY(isWeekendCell(cell));
        QCOMPARE(cells.foreColor(cell), runtime::Red);
        QCOMPARE(cells.toolTipText(cell), toolTip);
        QCOMPARE(cells.borderStyle(cell), 0);
    }

    // August has no marks: its only tooltip is today's.
    void augustUnmarked()
    {
        // In these sixteen years 1 August falls on each weekday at least once, so every layout of
        // the month is covered.
        for (int year = 2020; year <= 2035; ++year) {
            const MemoryDayCells plain = monthfill::filledMonth(year, 8, QDate(year, 1, 7));
            const QDate today(year, 8, 19);
            const MemoryDayCells withToday = monthfill::filledMonth(year, 8, today);
            const int todayCell = monthfill::cellOfDay(year, 8, 19);
            for (int cell = 0; cell < CellCount; ++cell) {
                QCOMPARE(plain.toolTipText(cell), QString());
                // Comparing both fills cell by cell also shows that marking today adds a tooltip
                // to its own cell and to no other.
                QCOMPARE(withToday.toolTipText(cell), cell == todayCell ? todayTip(today) : QString());
            }
        }
    }

    // The three July Sundays and 17 July, from the calendars of those years.
    void julyMarks_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<ToolTips>("expected");
        const QString fleet = QStringLiteral("День морского и речного флота");
        const QString fisher = QStringLiteral("День рыбака");
        const QString navy = QStringLiteral("День Военно-Морского Флота");
        const QString aviation = QStringLiteral("День авиации ВМФ");
        // 1 July a Monday: Sundays 7, 14 and 28 in cells 6, 13, 27.
        QTest::newRow("2024") << 2024 << ToolTips{{6, fleet}, {13, fisher}, {16, aviation}, {27, navy}};
        // 1 July a Sunday: 1, 8 and 29 in cells 6, 13, 34; 15 and 22 (cells
        // 20 and 27) get nothing, 17 July stands in cell 22.
        QTest::newRow("2029") << 2029 << ToolTips{{6, fleet}, {13, fisher}, {22, aviation}, {34, navy}};
        // 17 July a Sunday (cell 20): only its own mark.
        QTest::newRow("2022") << 2022 << ToolTips{{6, fleet}, {13, fisher}, {20, aviation}, {34, navy}};
    }
    void julyMarks()
    {
        QFETCH(int, year);
        // The ToolTips alias is needed here: the comma in std::map<int, QString> would split the
        // macro's arguments.
        QFETCH(ToolTips, expected);
        const MemoryDayCells cells = monthfill::filledMonth(year, 7, QDate(year, 1, 7));
        for (int cell = 0; cell < CellCount; ++cell) {
            // A cell missing from the map must have an empty tooltip, so an extra mark fails the
            // test just as a lost one does.
            const auto found = expected.find(cell);
            QCOMPARE(cells.toolTipText(cell), found != expected.end() ? found->second : QString());
        }
        for (const auto &[cell, toolTip] : expected)
            QCOMPARE(cells.foreColor(cell), isWeekendCell(cell) ? runtime::Red : runtime::Blue);
    }

    // Every year gets each Sunday mark once, on a real Sunday of its range.
    void julySundaysEveryYear()
    {
        // Each range is seven days long and so holds exactly one Sunday in any year. 17 July lies
        // in none of them, so its own mark cannot displace one of these.
        const struct {
            const char *toolTip;
            int first, last;
        } ranges[] = {{"День морского и речного флота", 1, 7}, {"День рыбака", 8, 14}, {"День Военно-Морского Флота", 25, 31}};
        for (int year = 2000; year <= 2040; ++year) {
            const MemoryDayCells cells = monthfill::filledMonth(year, 7, QDate(year, 1, 7));
            for (const auto &range : ranges) {
                int found = 0;
                for (int cell = 0; cell < CellCount; ++cell) {
                    if (cells.toolTipText(cell) != QString::fromUtf8(range.toolTip))
                        continue;
                    ++found;
                    // The date is rebuilt from the caption and not from the cell index. An empty
                    // caption would give day 0, an invalid date whose weekday is 0, and fail the
                    // next check.
                    const QDate day(year, 7, cells.caption(cell).toInt());
                    QCOMPARE(day.dayOfWeek(), 7);
                    QVERIFY(day.day() >= range.first && day.day() <= range.last);
                }
                // Without this count, a year in which the mark was missing would pass, as the
                // checks inside the loop would not run.
                QCOMPARE(found, 1);
            }
        }
    }

    // April's cell 13 ends red with its tooltip in every year; it always
    // holds the second Sunday.
    void aprilFixedCell()
    {
        for (int year = 2020; year <= 2035; ++year) {
            const MemoryDayCells cells = monthfill::filledMonth(year, 4, QDate(year, 1, 7));
            QCOMPARE(cells.foreColor(13), runtime::Red);
            QCOMPARE(cells.toolTipText(13), QStringLiteral("День селёдки"));
            // With April starting on weekday w (1 = Monday), cell 13 holds day 15 - w: the 14th
            // for a Monday start, the 8th for a Sunday start.
            const QDate day(year, 4, cells.caption(13).toInt());
            QCOMPARE(day.dayOfWeek(), 7);
            for (int cell = 0; cell < CellCount; ++cell) {
                // This also covers the cell with the caption 13 when it is a different one. In
                // April 2024 the 13th is in cell 12, which must stay without a tooltip.
                if (cell != 13)
                    QCOMPARE(cells.toolTipText(cell), QString());
            }
        }
    }

    // The tooltip is there from the first April tick, written right after
    // cell 13 turns red and before cell 20 does.
    void aprilFixedCellOrder()
    {
        monthfill::RecordingCells cells;
        FillCounters counters;
        // A single tick from fresh counters. The fill has not reached cell 13 yet, so the mark
        // cannot depend on that cell's caption.
        fillTick(monthfill::input(2025, 4, QDate(2025, 1, 7)), counters, cells);
        QCOMPARE(cells.toolTipText(13), QStringLiteral("День селёдки"));
        const int red13 = cells.log.indexOf(QStringLiteral("colour 13 ff0000"));
        // indexOf gives -1 when the entry is absent, and the two lookups below would then read the
        // wrong entries.
        QVERIFY(red13 >= 0);
        QCOMPARE(cells.log.value(red13 + 1), QStringLiteral("tip 13 День селёдки"));
        QCOMPARE(cells.log.value(red13 + 2), QStringLiteral("colour 20 ff0000"));

        // The same first tick in May, to show that the tooltip depends on the month and not just
        // on cell 13 turning red.
        monthfill::RecordingCells may;
        FillCounters mayCounters;
        fillTick(monthfill::input(2025, 5, QDate(2025, 1, 7)), mayCounters, may);
        QCOMPARE(may.toolTipText(13), QString());
    }

    // Today on April's cell 13 (13 April 2025): the today tooltip of its own
    // tick gives way to the fixed mark on the next; the frame stays.
    void aprilFixedCellToday()
    {
        // April 2025 starts on a Tuesday, so the 13th is in cell 13 and the today mark and the
        // fixed mark compete for one cell.
        const QDate today(2025, 4, 13);
        const FillTickInput in = monthfill::input(2025, 4, today);
        MemoryDayCells cells;
        FillCounters counters;
        // Fourteen ticks, the last of which fills cell 13. The counters carry the position from
        // one tick to the next, so the same object must be used throughout.
        for (int tick = 0; tick <= 13; ++tick)
            fillTick(in, counters, cells);
        QCOMPARE(cells.caption(13), QStringLiteral("13"));
        // The earlier ticks had already put the fixed mark here. That today's tooltip and blue
        // show now means the weekend and fixed-cell pass comes before the tick's own cell is
        // written.
        QCOMPARE(cells.toolTipText(13), todayTip(today));
        QCOMPARE(cells.foreColor(13), runtime::Blue);
        QCOMPARE(cells.borderStyle(13), 1);
        // The fifteenth tick fills another cell, but its weekend pass goes over cell 13 again and
        // restores the red and the fixed tooltip. The border is left as it was.
        fillTick(in, counters, cells);
        QCOMPARE(cells.toolTipText(13), QStringLiteral("День селёдки"));
        QCOMPARE(cells.foreColor(13), runtime::Red);
        QCOMPARE(cells.borderStyle(13), 1);
        // The remaining ticks repeat that pass, so the outcome must hold to the end of the month.
        monthfill::runToEnd(in, counters, cells);
        QCOMPARE(cells.toolTipText(13), QStringLiteral("День селёдки"));
        QCOMPARE(cells.borderStyle(13), 1);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHolidays)
#include "tst_holidays.moc"
