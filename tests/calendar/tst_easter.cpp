// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/easter.h"

#include <QTest>

using namespace calendar;

namespace {

// The Julian Easter shifted by a fixed 13 days, worked out by hand the way
// the rule is usually stated: April R when R <= 30, else May R - 30.
QDate fixedThirteenEaster(int y)
{
    const int a = y % 19, b = y % 4, c = y % 7;
    const int d = (19 * a + 15) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 6) % 7;
    const int r = d + e + 4;
    return r <= 30 ? QDate(y, 4, r) : QDate(y, 5, r - 30);
}

// Days between the Julian and the civil calendar in March to May of year y.
int calendarDifference(int y)
{
    return y / 100 - y / 400 - 2;
}

} // namespace

class TestEaster : public QObject {
    Q_OBJECT
private slots:
    // The worked examples of the rule, checked against published Orthodox
    // Easter tables: Easter, then -49, -7, -48, +49, +39, +57 days.
    void workedExamples_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("easter");
        QTest::addColumn<QList<QDate>>("feasts");
        QTest::newRow("2008") << 2008 << QDate(2008, 4, 27)
                              << QList<QDate>{{2008, 3, 9}, {2008, 4, 20}, {2008, 3, 10},
                                              {2008, 6, 15}, {2008, 6, 5}, {2008, 6, 23}};
        QTest::newRow("2009") << 2009 << QDate(2009, 4, 19)
                              << QList<QDate>{{2009, 3, 1}, {2009, 4, 12}, {2009, 3, 2},
                                              {2009, 6, 7}, {2009, 5, 28}, {2009, 6, 15}};
        QTest::newRow("2010") << 2010 << QDate(2010, 4, 4)
                              << QList<QDate>{{2010, 2, 14}, {2010, 3, 28}, {2010, 2, 15},
                                              {2010, 5, 23}, {2010, 5, 13}, {2010, 5, 31}};
        QTest::newRow("2024 Easter 5 May") << 2024 << QDate(2024, 5, 5)
                              << QList<QDate>{{2024, 3, 17}, {2024, 4, 28}, {2024, 3, 18},
                                              {2024, 6, 23}, {2024, 6, 13}, {2024, 7, 1}};
        QTest::newRow("2025") << 2025 << QDate(2025, 4, 20)
                              << QList<QDate>{{2025, 3, 2}, {2025, 4, 13}, {2025, 3, 3},
                                              {2025, 6, 8}, {2025, 5, 29}, {2025, 6, 16}};
        QTest::newRow("2000") << 2000 << QDate(2000, 4, 30)
                              << QList<QDate>{{2000, 3, 12}, {2000, 4, 23}, {2000, 3, 13},
                                              {2000, 6, 18}, {2000, 6, 8}, {2000, 6, 26}};
    }
    void workedExamples()
    {
        QFETCH(int, year);
        QFETCH(QDate, easter);
        QFETCH(QList<QDate>, feasts);
        QCOMPARE(orthodoxEaster(year), easter);
        QCOMPARE(movableFeastCaption(easter), QStringLiteral("Пасха"));
        QCOMPARE(feasts.size(), qsizetype(MovableFeasts.size()));
        for (qsizetype i = 0; i < feasts.size(); ++i)
            QCOMPARE(movableFeastCaption(feasts[i]), QString::fromUtf8(MovableFeasts[i].caption));
        QCOMPARE(movableFeastCaption(easter.addDays(1)), QString());
        QCOMPARE(movableFeastCaption(easter.addDays(-1)), QString());
    }

    // The feasts in table order with their banner texts.
    void feastTable()
    {
        const int offsets[] = {-49, -7, -48, 49, 39, 57};
        const char *captions[] = {"Прощеное воскресенье", "Вербное воскресенье", "Начало Великого Поста",
                                  "Троица. Пятидесятница", "Вознесение Господне", "Начало Петрова Поста"};
        for (std::size_t i = 0; i < MovableFeasts.size(); ++i) {
            QCOMPARE(MovableFeasts[i].offsetDays, offsets[i]);
            QCOMPARE(QString::fromUtf8(MovableFeasts[i].caption), QString::fromUtf8(captions[i]));
        }
    }

    // Boundaries of Gauss's rule: R = 30, d + e = 10 and 11, the earliest
    // (R = 4) and latest (R = 38) dates, and feasts that reach into February.
    void boundaries_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("easter");
        for (int year : {1905, 1967, 1978, 1989, 2000, 2062, 2073, 2084})
            QTest::addRow("R = 30: %d", year) << year << QDate(year, 4, 30);
        QTest::newRow("d + e = 10: 1996") << 1996 << QDate(1996, 4, 14);
        QTest::newRow("d + e = 11: 2001") << 2001 << QDate(2001, 4, 15);
        QTest::newRow("R = 4: 1915") << 1915 << QDate(1915, 4, 4);
        QTest::newRow("R = 4: 2010") << 2010 << QDate(2010, 4, 4);
        QTest::newRow("R = 38: 1983") << 1983 << QDate(1983, 5, 8);
        QTest::newRow("R = 38: 2078") << 2078 << QDate(2078, 5, 8);
        QTest::newRow("2004, leap") << 2004 << QDate(2004, 4, 11);
        QTest::newRow("2015") << 2015 << QDate(2015, 4, 12);
        // The difference grows to 14 days from March 2100.
        QTest::newRow("2100") << 2100 << QDate(2100, 5, 2);
    }
    void boundaries()
    {
        QFETCH(int, year);
        QFETCH(QDate, easter);
        QCOMPARE(orthodoxEaster(year), easter);
    }

    // -49 and -48 count February's real length.
    void feastsInFebruary_data()
    {
        QTest::addColumn<int>("year");
        QTest::newRow("2004, leap") << 2004;
        QTest::newRow("2015") << 2015;
    }
    void feastsInFebruary()
    {
        QFETCH(int, year);
        QCOMPARE(movableFeastCaption(QDate(year, 2, 22)), QStringLiteral("Прощеное воскресенье"));
        QCOMPARE(movableFeastCaption(QDate(year, 2, 23)), QStringLiteral("Начало Великого Поста"));
    }

    // Every Easter is a Sunday; in 1900-2099 it lies between 4 April and
    // 8 May and agrees with the fixed 13-day shift; from 2100 on the shift is
    // the calendars' real difference (14, 15, 16 days).
    void everyYear()
    {
        for (int year = 1900; year <= 2499; ++year) {
            const QDate easter = orthodoxEaster(year);
            QVERIFY2(easter.isValid(), qPrintable(QString::number(year)));
            QCOMPARE(easter.year(), year);
            QCOMPARE(easter.dayOfWeek(), 7);
            const int shift = calendarDifference(year);
            QCOMPARE(easter, fixedThirteenEaster(year).addDays(shift - 13));
            if (year <= 2099) {
                QCOMPARE(shift, 13);
                QVERIFY(easter >= QDate(year, 4, 4));
                QVERIFY(easter <= QDate(year, 5, 8));
            }
        }
        QCOMPARE(calendarDifference(2199), 14);
        QCOMPARE(calendarDifference(2200), 15);
        QCOMPARE(calendarDifference(2300), 16);
        QCOMPARE(calendarDifference(2499), 16);
    }

    // Over a whole year exactly seven days carry a caption, each once.
    void sevenDaysAYear()
    {
        for (int year : {2024, 2025, 2100}) {
            QStringList seen;
            for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
                const QString caption = movableFeastCaption(day);
                if (!caption.isEmpty())
                    seen << caption;
            }
            QCOMPARE(seen.size(), 7);
            seen.removeDuplicates();
            QCOMPARE(seen.size(), 7);
        }
        QCOMPARE(movableFeastCaption(QDate()), QString());
    }
};

QTEST_GUILESS_MAIN(TestEaster)
#include "tst_easter.moc"
