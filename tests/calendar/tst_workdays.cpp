// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdays.h"
#include "shippedyears.h"

#include <QTest>

using namespace calendar;

Q_DECLARE_METATYPE(DayKind)

namespace {

void addDay(const char *date, DayKind kind, const char *moved = nullptr, bool shortened = false)
{
    QTest::newRow(date) << QDate::fromString(QString::fromLatin1(date), Qt::ISODate) << kind
                        << (moved ? QDate::fromString(QString::fromLatin1(moved), Qt::ISODate) : QDate()) << shortened;
}

} // namespace

class TestWorkdays : public QObject {
    Q_OBJECT
private slots:
    // Chosen days of each shipped year, as the published production calendars
    // have them, and of 2027 and 2040, which follow the Labour Code alone.
    void dayKinds_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<DayKind>("kind");
        QTest::addColumn<QDate>("moved");
        QTest::addColumn<bool>("shortened");
        using K = DayKind;
        addDay("2013-01-05", K::Holiday);
        addDay("2013-05-02", K::MovedDayOff, "2013-01-05");
        addDay("2013-05-10", K::MovedDayOff, "2013-02-25");  // as the decree words it
        addDay("2013-02-25", K::WorkingDay);
        addDay("2013-02-22", K::ShortenedDay, nullptr, true);
        // 2014: the day off for 23 February went to 3 November; 24 February
        // was worked one hour shorter, 1 November was a plain Saturday.
        addDay("2014-02-24", K::ShortenedDay, nullptr, true);
        addDay("2014-11-03", K::MovedDayOff, "2014-02-24");
        addDay("2014-11-01", K::DayOff);
        addDay("2014-10-31", K::WorkingDay);
        addDay("2014-06-13", K::MovedDayOff, "2014-01-05");
        addDay("2014-03-10", K::MovedDayOff, "2014-03-08");
        addDay("2014-03-07", K::ShortenedDay, nullptr, true);
        addDay("2014-02-21", K::WorkingDay);
        addDay("2015-01-09", K::MovedDayOff, "2015-01-03");
        addDay("2015-05-11", K::MovedDayOff, "2015-05-09");
        addDay("2016-02-20", K::WorkingWeekend, "2016-02-22", true);
        addDay("2016-03-07", K::MovedDayOff, "2016-01-03");
        addDay("2016-05-02", K::MovedDayOff, "2016-05-01");
        addDay("2016-05-03", K::MovedDayOff, "2016-01-02");
        addDay("2017-02-24", K::MovedDayOff, "2017-01-01");
        addDay("2017-02-22", K::ShortenedDay, nullptr, true);
        addDay("2017-11-06", K::MovedDayOff, "2017-11-04");
        addDay("2018-04-28", K::WorkingWeekend, "2018-04-30", true);
        addDay("2018-06-09", K::WorkingWeekend, "2018-06-11", true);
        addDay("2018-12-31", K::MovedDayOff, "2018-12-29");
        addDay("2019-05-10", K::MovedDayOff, "2019-02-23");
        addDay("2020-05-05", K::MovedDayOff, "2020-01-05");
        addDay("2020-12-31", K::ShortenedDay, nullptr, true);
        // The President's non-working days: off, and worked time in the norm.
        addDay("2020-03-30", K::NonWorkingDay);
        addDay("2020-04-30", K::NonWorkingDay, nullptr, true);
        addDay("2020-04-04", K::DayOff);
        addDay("2020-05-08", K::NonWorkingDay, nullptr, true);
        addDay("2020-06-24", K::NonWorkingDay);
        addDay("2020-07-01", K::NonWorkingDay);
        addDay("2020-07-02", K::WorkingDay);
        addDay("2021-05-04", K::NonWorkingDay);
        addDay("2021-11-03", K::NonWorkingDay, nullptr, true);
        addDay("2021-11-05", K::MovedDayOff, "2021-01-02");
        addDay("2021-12-31", K::MovedDayOff, "2021-01-03");
        addDay("2021-06-14", K::MovedDayOff, "2021-06-12");
        addDay("2022-03-05", K::WorkingWeekend, "2022-03-07", true);
        addDay("2022-05-10", K::MovedDayOff, "2022-01-02");
        addDay("2023-05-08", K::MovedDayOff, "2023-01-08");
        addDay("2023-11-03", K::ShortenedDay, nullptr, true);
        // 2024: the worked Saturdays of April and December were full days.
        addDay("2024-04-27", K::WorkingWeekend, "2024-04-29");
        addDay("2024-04-30", K::MovedDayOff, "2024-11-02");
        addDay("2024-11-02", K::WorkingWeekend, "2024-04-30", true);
        addDay("2024-12-28", K::WorkingWeekend, "2024-12-30");
        // 2025: 23 February and 8 March went to 8 May and 13 June.
        addDay("2025-02-24", K::WorkingDay);
        addDay("2025-03-10", K::WorkingDay);
        addDay("2025-03-07", K::ShortenedDay, nullptr, true);
        addDay("2025-05-08", K::MovedDayOff, "2025-02-23");
        addDay("2025-06-13", K::MovedDayOff, "2025-03-08");
        addDay("2025-11-01", K::WorkingWeekend, "2025-11-03", true);
        addDay("2025-12-31", K::MovedDayOff, "2025-01-05");
        addDay("2026-01-03", K::Holiday);
        addDay("2026-01-09", K::MovedDayOff, "2026-01-03");
        addDay("2026-03-09", K::MovedDayOff, "2026-03-08");
        addDay("2026-05-11", K::MovedDayOff, "2026-05-09");
        addDay("2026-12-31", K::MovedDayOff, "2026-01-04");
        addDay("2026-11-03", K::ShortenedDay, nullptr, true);
        addDay("2026-11-07", K::DayOff);
        addDay("2026-11-05", K::WorkingDay);
        // 2027: May's and June's holidays on weekends move to the Monday after.
        addDay("2027-01-02", K::Holiday);
        addDay("2027-01-11", K::WorkingDay);  // no decree known to move January's
        addDay("2027-05-03", K::MovedDayOff, "2027-05-01");
        addDay("2027-05-10", K::MovedDayOff, "2027-05-09");
        addDay("2027-06-14", K::MovedDayOff, "2027-06-12");
        addDay("2027-04-30", K::ShortenedDay, nullptr, true);
        addDay("2027-06-11", K::ShortenedDay, nullptr, true);
        addDay("2027-02-22", K::ShortenedDay, nullptr, true);
        addDay("2027-03-05", K::WorkingDay);  // 8 March is a Monday
        addDay("2027-12-31", K::ShortenedDay, nullptr, true);
        addDay("2040-11-05", K::MovedDayOff, "2040-11-04");
        addDay("2040-11-02", K::WorkingDay);
        addDay("2040-01-09", K::WorkingDay);
        addDay("2040-04-30", K::ShortenedDay, nullptr, true);
        addDay("2040-12-31", K::ShortenedDay, nullptr, true);
    }
    void dayKinds()
    {
        QFETCH(QDate, date);
        QFETCH(DayKind, kind);
        QFETCH(QDate, moved);
        QFETCH(bool, shortened);
        const WorkDay day = shipped::year(date.year()).day(date);
        QCOMPARE(day.kind, kind);
        QCOMPARE(day.movedDate, moved);
        QCOMPARE(day.shortened, shortened);
    }

    // The yearly norms as the Ministry of Labour published them, at 40-, 36-
    // and 24-hour weeks; 2020's and 2021's count the President's
    // non-working days as worked.
    void yearNorms_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("workingDays");
        QTest::addColumn<int>("tenthsAt40");
        QTest::addColumn<int>("tenthsAt36");
        QTest::addColumn<int>("tenthsAt24");
        const int rows[][5] = {
            {2013, 247, 19700, 17724, 11796}, {2014, 247, 19700, 17724, 11796}, {2015, 247, 19710, 17734, 11806},
            {2016, 247, 19740, 17764, 11836}, {2017, 247, 19730, 17754, 11826}, {2018, 247, 19700, 17724, 11796},
            {2019, 247, 19700, 17724, 11796}, {2020, 248, 19790, 17806, 11854}, {2021, 247, 19720, 17744, 11816},
            {2022, 247, 19730, 17754, 11826}, {2023, 247, 19730, 17754, 11826}, {2024, 248, 19790, 17806, 11854},
            {2025, 247, 19720, 17744, 11816}, {2026, 247, 19720, 17744, 11816},
        };
        for (const auto &row : rows)
            QTest::addRow("%d", row[0]) << row[0] << row[1] << row[2] << row[3] << row[4];
    }
    void yearNorms()
    {
        QFETCH(int, year);
        QFETCH(int, workingDays);
        QFETCH(int, tenthsAt40);
        QFETCH(int, tenthsAt36);
        QFETCH(int, tenthsAt24);
        const Norm n = norm(shipped::year(year), 1, 12);
        QCOMPARE(n.calendarDays, QDate::isLeapYear(year) ? 366 : 365);
        QCOMPARE(n.workingDays, workingDays);
        QCOMPARE(n.daysOff, n.calendarDays - workingDays);
        QCOMPARE(n.tenthsAt40, tenthsAt40);
        QCOMPARE(n.tenthsAt36, tenthsAt36);
        QCOMPARE(n.tenthsAt24, tenthsAt24);
    }

    // Published months, among them each one the old table had wrong.
    void monthNorms_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("text");
        auto row = [](int year, int month, const char *text) {
            QTest::addRow("%d-%02d", year, month) << year << month << QString::fromUtf8(text);
        };
        row(2026, 1, "15 рабочих дней, 16 выходных и праздничных; 120 часов при 40-часовой неделе");
        row(2026, 5, "19 рабочих дней, 12 выходных и праздничных; 151 час при 40-часовой неделе");
        row(2023, 2, "18 рабочих дней, 10 выходных и праздничных; 143 часа при 40-часовой неделе");
        row(2021, 12, "22 рабочих дня, 9 выходных и праздничных; 176 часов при 40-часовой неделе");
        row(2014, 2, "20 рабочих дней, 8 выходных и праздничных; 159 часов при 40-часовой неделе");
        row(2014, 11, "18 рабочих дней, 12 выходных и праздничных; 144 часа при 40-часовой неделе");
        row(2024, 4, "21 рабочий день, 9 выходных и праздничных; 168 часов при 40-часовой неделе");
        row(2024, 12, "21 рабочий день, 10 выходных и праздничных; 168 часов при 40-часовой неделе");
        row(2025, 2, "20 рабочих дней, 8 выходных и праздничных; 160 часов при 40-часовой неделе");
        row(2025, 3, "21 рабочий день, 10 выходных и праздничных; 167 часов при 40-часовой неделе");
        row(2025, 5, "18 рабочих дней, 13 выходных и праздничных; 144 часа при 40-часовой неделе");
        row(2025, 6, "19 рабочих дней, 11 выходных и праздничных; 151 час при 40-часовой неделе");
        // April 2020, all of it non-working by decree, counts as worked.
        row(2020, 4, "22 рабочих дня, 8 выходных и праздничных; 175 часов при 40-часовой неделе");
    }
    void monthNorms()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, text);
        QCOMPARE(monthNormText(norm(shipped::year(year), month, month)), text);
    }

    // A shortened day counts one hour less at every week length.
    void hoursAtShorterWeeks()
    {
        const WorkYear year = shipped::year(2026);
        const Norm n = norm(year, 11, 11);  // 3 November is shortened
        QCOMPARE(n.workingDays, 20);
        QCOMPARE(n.tenthsAt40, 20 * 80 - 10);
        QCOMPARE(n.tenthsAt36, 20 * 72 - 10);
        QCOMPARE(n.tenthsAt24, 20 * 48 - 10);
        const Norm quarter = norm(year, 1, 3);
        QCOMPARE(quarter.calendarDays, 90);
        QCOMPARE(quarter.workingDays,
                 norm(year, 1, 1).workingDays + norm(year, 2, 2).workingDays + norm(year, 3, 3).workingDays);
    }

    void decreeMissing_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("missing");
        QTest::newRow("2027: 2 and 3 January on a weekend") << 2027 << true;
        QTest::newRow("2029: 1 to 8 January all weekdays but 6 and 7") << 2029 << true;
        QTest::newRow("2040") << 2040 << true;
        QTest::newRow("2033: 1 to 8 January from Saturday to Saturday") << 2033 << true;
        QTest::newRow("2030: 1 to 8 January Tuesday to Tuesday, 5 and 6 a weekend") << 2030 << true;
    }
    void decreeMissing()
    {
        QFETCH(int, year);
        QFETCH(bool, missing);
        QCOMPARE(labourCodeYear(year).decreeMissing(), missing);
    }

    void beforeTheLabourCodeNothingIsKnown()
    {
        const WorkYear year = labourCodeYear(2012);
        QVERIFY(!year.known());
        QCOMPARE(year.day(QDate(2012, 1, 1)).kind, DayKind::WorkingDay);
        QCOMPARE(norm(year, 1, 12).calendarDays, 0);
        QVERIFY(labourCodeYear(2013).known());
    }

    void kindTexts_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("moved here") << QDate(2026, 1, 9) << QStringLiteral("Выходной день (перенесён с 3 января)");
        QTest::newRow("worked") << QDate(2016, 2, 20) << QStringLiteral("Рабочий день (выходной перенесён на 22 февраля)");
        QTest::newRow("by decree") << QDate(2020, 3, 30)
                                   << QStringLiteral("Нерабочий день (указ Президента от 25.03.2020 № 206)");
        QTest::newRow("by the next decree") << QDate(2020, 4, 6)
                                            << QStringLiteral("Нерабочий день (указ Президента от 02.04.2020 № 239)");
        QTest::newRow("shortened alone") << QDate(2026, 11, 3) << QString();
        QTest::newRow("plain") << QDate(2026, 11, 5) << QString();
    }
    void kindTexts()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        const WorkYear year = shipped::year(date.year());
        QCOMPARE(workDayKindText(year, year.day(date)), text);
    }

    void pluralForms_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("form");
        for (int n : {1, 21, 101})
            QTest::addRow("%d", n) << n << QStringLiteral("день");
        for (int n : {2, 4, 22, 143})
            QTest::addRow("%d", n) << n << QStringLiteral("дня");
        for (int n : {0, 5, 11, 12, 14, 15, 111, 120})
            QTest::addRow("%d", n) << n << QStringLiteral("дней");
    }
    void pluralForms()
    {
        QFETCH(int, count);
        QFETCH(QString, form);
        QCOMPARE(QString::fromUtf8(pluralForm(count, "день", "дня", "дней")), form);
    }
};

QTEST_APPLESS_MAIN(TestWorkdays)
#include "tst_workdays.moc"
