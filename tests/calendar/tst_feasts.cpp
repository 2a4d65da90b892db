// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/easter.h"
#include "calendar/feasts.h"

#include <QTest>

using namespace calendar;

namespace {

// The day number of a Julian-calendar date, and the civil date of a day
// number, in integer arithmetic of their own.
long julianDayNumber(int year, int month, int day)
{
    const int a = (14 - month) / 12;
    const long y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

QDate civilDate(long dayNumber)
{
    const long a = dayNumber + 32044;
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    return QDate(int(100 * b + d - 4800 + m / 10), int(m + 3 - 12 * (m / 10)), int(e - (153 * m + 2) / 5 + 1));
}

// The feast's civil day in `year`, Christmas of the Julian year before.
QDate expectedDay(const FixedFeast &feast, int year)
{
    const int julianYear = feast.julianMonth == 12 ? year - 1 : year;
    return civilDate(julianDayNumber(julianYear, feast.julianMonth, feast.julianDay));
}

// The design's civil days of the fourteen rows, which hold from 1901 to 2099.
constexpr int DesignDays[14][2] = {{1, 7},  {1, 14}, {1, 19}, {2, 15}, {4, 7},   {7, 7},   {7, 12},
                                   {8, 19}, {8, 28}, {9, 11}, {9, 21}, {9, 27}, {10, 14}, {12, 4}};

} // namespace

class TestFeasts : public QObject {
    Q_OBJECT
private slots:
    // Each fixed feast on the civil day of its Julian day, in years where the
    // calendars lie 12 to 16 days apart; only Peter and Paul takes the
    // smaller type.
    void fixedFeasts_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("row");
        for (int year : {1900, 2027, 2100, 2101, 2200, 2499}) {
            for (int row = 0; row < int(FixedFeasts.size()); ++row)
                QTest::addRow("%d %s", year, FixedFeasts[row].caption) << year << row;
        }
    }
    void fixedFeasts()
    {
        QFETCH(int, year);
        QFETCH(int, row);
        const FixedFeast &feast = FixedFeasts[row];
        const QDate day = expectedDay(feast, year);
        QCOMPARE(day.year(), year);
        QCOMPARE(feastDate(feast, year), day);
        const Banner banner = bannerFor(day);
        QCOMPARE(banner.caption, QString::fromUtf8(feast.caption));
        QCOMPARE(banner.fontSize, row == 6 ? 20.0 : 27.75);
        QVERIFY(bannerFor(day.addDays(-1)).caption != banner.caption);
        QVERIFY(bannerFor(day.addDays(1)).caption != banner.caption);
    }

    // The days the issue of these years turns on, by hand, and the design's
    // days through 1901 to 2099.
    void knownDays_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QDate>("day");
        QTest::newRow("Christmas 1900") << 0 << QDate(1900, 1, 6);
        QTest::newRow("the Meeting 1900") << 3 << QDate(1900, 2, 14);
        QTest::newRow("the Annunciation 1900") << 4 << QDate(1900, 4, 7);
        QTest::newRow("Christmas 2100") << 0 << QDate(2100, 1, 7);
        QTest::newRow("the Annunciation 2100") << 4 << QDate(2100, 4, 8);
        QTest::newRow("Christmas 2101") << 0 << QDate(2101, 1, 8);
        QTest::newRow("the Entry 2200") << 13 << QDate(2200, 12, 6);
        QTest::newRow("Christmas 2499") << 0 << QDate(2499, 1, 10);
        for (int year : {1901, 2024, 2099}) {
            for (int row = 0; row < 14; ++row)
                QTest::addRow("%d row %d", year, row + 1) << row << QDate(year, DesignDays[row][0], DesignDays[row][1]);
        }
    }
    void knownDays()
    {
        QFETCH(int, row);
        QFETCH(QDate, day);
        QCOMPARE(feastDate(FixedFeasts[row], day.year()), day);
    }

    // Spot checks from the feast list.
    void captions_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("fontSize");
        QTest::newRow("7 January") << QDate(2025, 1, 7) << "Рождество Христово" << 27.75;
        QTest::newRow("12 July") << QDate(2025, 7, 12) << "Святых первоверховных апостолов Петра и Павла" << 20.0;
        QTest::newRow("19 August") << QDate(2025, 8, 19) << "Преображение Господне (Спас)" << 27.75;
        QTest::newRow("4 December") << QDate(2025, 12, 4) << "Введение во храм Пресвятой Богородицы" << 27.75;
        QTest::newRow("an ordinary day") << QDate(2025, 3, 11) << "" << 27.75;
        QTest::newRow("no date") << QDate() << "" << 27.75;
        // Movable feasts when no fixed feast falls on the day.
        QTest::newRow("Easter 2025") << QDate(2025, 4, 20) << "Пасха" << 27.75;
        QTest::newRow("Trinity 2024") << QDate(2024, 6, 23) << "Троица. Пятидесятница" << 27.75;
        // A fixed feast wins over a movable feast on the same day.
        QTest::newRow("Easter 1991 on 7 April") << QDate(1991, 4, 7) << "Благовещение Пресвятой Богородицы" << 27.75;
        QTest::newRow("Lent 2010 on 15 February") << QDate(2010, 2, 15) << "Сретение Господне" << 27.75;
    }
    void captions()
    {
        QFETCH(QDate, day);
        QFETCH(QString, caption);
        QFETCH(double, fontSize);
        const Banner banner = bannerFor(day);
        QCOMPARE(banner.caption, caption);
        QCOMPARE(banner.fontSize, fontSize);
    }

    // The window stays open across midnight: the banner is worked out from
    // the new day alone.
    void acrossMidnight_data()
    {
        QTest::addColumn<QDate>("before");
        QTest::addColumn<QString>("beforeCaption");
        QTest::addColumn<QString>("afterCaption");
        QTest::addColumn<double>("afterSize");
        QTest::newRow("6 to 7 July") << QDate(2025, 7, 6) << "" << "Рождество Иоанна Предтечи" << 27.75;
        QTest::newRow("7 to 8 July") << QDate(2025, 7, 7) << "Рождество Иоанна Предтечи" << "" << 27.75;
        QTest::newRow("11 to 12 July") << QDate(2025, 7, 11) << ""
                                       << "Святых первоверховных апостолов Петра и Павла" << 20.0;
        QTest::newRow("12 to 13 July") << QDate(2025, 7, 12) << "Святых первоверховных апостолов Петра и Павла"
                                       << "" << 27.75;
        QTest::newRow("Easter Sunday to Monday 2025") << QDate(2025, 4, 20) << "Пасха" << "" << 27.75;
        QTest::newRow("31 December to 1 January") << QDate(2025, 12, 31) << "" << "" << 27.75;
        QTest::newRow("6 to 7 January, new year") << QDate(2026, 1, 6) << "" << "Рождество Христово" << 27.75;
    }
    void acrossMidnight()
    {
        QFETCH(QDate, before);
        QFETCH(QString, beforeCaption);
        QFETCH(QString, afterCaption);
        QFETCH(double, afterSize);
        QCOMPARE(bannerFor(before).caption, beforeCaption);
        const Banner after = bannerFor(before.addDays(1));
        QCOMPARE(after.caption, afterCaption);
        QCOMPARE(after.fontSize, afterSize);
    }

    // The fourteen days are all different in every year.
    void distinctDays()
    {
        for (int year : {1900, 2023, 2499}) {
            QSet<QDate> days;
            for (const FixedFeast &feast : FixedFeasts)
                days.insert(feastDate(feast, year));
            QCOMPARE(days.size(), qsizetype(FixedFeasts.size()));
            QVERIFY(!days.contains(QDate()));
        }
        int days = 0;
        for (QDate day(2023, 1, 1); day.year() == 2023; day = day.addDays(1)) {
            const Banner banner = bannerFor(day);
            if (!banner.caption.isEmpty() && movableFeastCaption(day).isEmpty())
                ++days;
        }
        // 2023 has no movable feast on a fixed feast's day.
        QCOMPARE(days, 14);
    }
};

QTEST_GUILESS_MAIN(TestFeasts)
#include "tst_feasts.moc"
