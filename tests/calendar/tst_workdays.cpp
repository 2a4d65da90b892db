// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdays.h"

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
    // Chosen days of each decree year, and of 2027 and 2040, which follow the
    // Labour Code alone.
    void dayKinds_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<DayKind>("kind");
        QTest::addColumn<QDate>("moved");
        QTest::addColumn<bool>("shortened");
        using K = DayKind;
        addDay("2013-01-05", K::Holiday);
        addDay("2013-05-02", K::MovedDayOff, "2013-01-05");
        addDay("2013-05-10", K::MovedDayOff, "2013-02-23");
        addDay("2013-02-25", K::WorkingDay);  // the decree took 23 February elsewhere
        addDay("2013-02-22", K::ShortenedDay, nullptr, true);
        addDay("2014-11-01", K::WorkingWeekend, "2014-11-03", true);
        addDay("2014-11-03", K::MovedDayOff, "2014-11-01");
        addDay("2014-06-13", K::MovedDayOff, "2014-01-05");
        addDay("2014-03-10", K::MovedDayOff, "2014-03-08");
        addDay("2014-03-07", K::ShortenedDay, nullptr, true);
        addDay("2014-02-21", K::WorkingDay);  // a Saturday stands between it and the holiday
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
        addDay("2021-11-05", K::MovedDayOff, "2021-01-02");
        addDay("2021-12-31", K::MovedDayOff, "2021-01-03");
        addDay("2021-06-14", K::MovedDayOff, "2021-06-12");
        addDay("2022-03-05", K::WorkingWeekend, "2022-03-07", true);
        addDay("2022-05-10", K::MovedDayOff, "2022-01-02");
        addDay("2023-05-08", K::MovedDayOff, "2023-01-08");
        addDay("2023-11-03", K::ShortenedDay, nullptr, true);
        addDay("2024-04-30", K::MovedDayOff, "2024-11-02");
        addDay("2024-11-02", K::WorkingWeekend, "2024-04-30", true);
        addDay("2024-12-28", K::WorkingWeekend, "2024-12-30", true);
        addDay("2025-12-31", K::MovedDayOff, "2025-01-05");
        addDay("2025-05-08", K::ShortenedDay, nullptr, true);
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
        const WorkDay day = workYear(date.year()).day(date);
        QCOMPARE(day.kind, kind);
        QCOMPARE(day.movedDate, moved);
        QCOMPARE(day.shortened, shortened);
    }

    // The published yearly norms at a 40-hour week; 2024 and later are left
    // to the day table above.
    void yearNorms_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("workingDays");
        QTest::addColumn<int>("hours");
        const int rows[][3] = {{2013, 247, 1970}, {2014, 247, 1970}, {2015, 247, 1971}, {2016, 247, 1974},
                               {2017, 247, 1973}, {2018, 247, 1970}, {2019, 247, 1970}, {2020, 248, 1979},
                               {2021, 247, 1972}, {2022, 247, 1973}, {2023, 247, 1973}};
        for (const auto &row : rows)
            QTest::addRow("%d", row[0]) << row[0] << row[1] << row[2];
    }
    void yearNorms()
    {
        QFETCH(int, year);
        QFETCH(int, workingDays);
        QFETCH(int, hours);
        const Norm n = norm(workYear(year), 1, 12);
        QCOMPARE(n.calendarDays, QDate::isLeapYear(year) ? 366 : 365);
        QCOMPARE(n.workingDays, workingDays);
        QCOMPARE(n.daysOff, n.calendarDays - workingDays);
        QCOMPARE(n.tenthsAt40, hours * 10);
    }

    void monthNorms_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("text");
        QTest::newRow("2026-01") << 2026 << 1
                                 << QStringLiteral("15 рабочих дней, 16 выходных и праздничных; 120 часов при 40-часовой неделе");
        QTest::newRow("2026-05") << 2026 << 5
                                 << QStringLiteral("19 рабочих дней, 12 выходных и праздничных; 151 час при 40-часовой неделе");
        QTest::newRow("2023-02") << 2023 << 2
                                 << QStringLiteral("18 рабочих дней, 10 выходных и праздничных; 143 часа при 40-часовой неделе");
        QTest::newRow("2021-12") << 2021 << 12
                                 << QStringLiteral("22 рабочих дня, 9 выходных и праздничных; 176 часов при 40-часовой неделе");
    }
    void monthNorms()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, text);
        QCOMPARE(monthNormText(norm(workYear(year), month, month)), text);
    }

    // A shortened day counts one hour less at every week length.
    void hoursAtShorterWeeks()
    {
        const Norm n = norm(workYear(2026), 11, 11);  // 3 November is shortened
        QCOMPARE(n.workingDays, 20);
        QCOMPARE(n.tenthsAt40, 20 * 80 - 10);
        QCOMPARE(n.tenthsAt36, 20 * 72 - 10);
        QCOMPARE(n.tenthsAt24, 20 * 48 - 10);
        const Norm quarter = norm(workYear(2026), 1, 3);
        QCOMPARE(quarter.calendarDays, 90);
        QCOMPARE(quarter.workingDays, norm(workYear(2026), 1, 1).workingDays + norm(workYear(2026), 2, 2).workingDays
                                          + norm(workYear(2026), 3, 3).workingDays);
    }

    void decreeMissing_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("missing");
        QTest::newRow("2026 has its decree") << 2026 << false;
        QTest::newRow("2027: 2 and 3 January on a weekend") << 2027 << true;
        QTest::newRow("2029: 1 to 8 January all weekdays but 6 and 7") << 2029 << true;
        QTest::newRow("2040") << 2040 << true;
    }
    void decreeMissing()
    {
        QFETCH(int, year);
        QFETCH(bool, missing);
        QCOMPARE(workYear(year).decreeMissing(), missing);
    }

    void beforeTheLabourCodeNothingIsKnown()
    {
        const WorkYear year = workYear(2012);
        QVERIFY(!year.known());
        QCOMPARE(year.day(QDate(2012, 1, 1)).kind, DayKind::WorkingDay);
        QCOMPARE(norm(year, 1, 12).calendarDays, 0);
        QVERIFY(workYear(2013).known());
    }

    void texts_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("moved here") << QDate(2026, 1, 9) << QStringLiteral("Выходной день (перенесён с 3 января)");
        QTest::newRow("worked") << QDate(2016, 2, 20)
                                << QStringLiteral("Рабочий день (выходной перенесён на 22 февраля)\nСокращённый рабочий день");
        QTest::newRow("shortened") << QDate(2026, 11, 3) << QStringLiteral("Сокращённый рабочий день");
        QTest::newRow("plain") << QDate(2026, 11, 5) << QString();
    }
    void texts()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(workDayText(workYear(date.year()).day(date)), text);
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
