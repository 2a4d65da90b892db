// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/easter.h"
#include "calendar/feasts.h"

#include <QTest>

using namespace calendar;

class TestFeasts : public QObject {
    Q_OBJECT
private slots:
    // Each fixed feast on its day, in a common and a leap year; only Peter
    // and Paul takes the smaller type.
    void fixedFeasts_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("row");
        for (int year : {2025, 2024}) {
            for (int row = 0; row < int(FixedFeasts.size()); ++row)
                QTest::addRow("%d %02d.%02d", year, FixedFeasts[row].day, FixedFeasts[row].month) << year << row;
        }
    }
    void fixedFeasts()
    {
        QFETCH(int, year);
        QFETCH(int, row);
        const FixedFeast &feast = FixedFeasts[row];
        const QDate day(year, feast.month, feast.day);
        QVERIFY(day.isValid());
        const Banner banner = bannerFor(day);
        QCOMPARE(banner.caption, QString::fromUtf8(feast.caption));
        QCOMPARE(banner.fontSize, day.month() == 7 && day.day() == 12 ? 20.0 : 27.75);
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

    // The fourteen days are all different and valid in every year.
    void distinctDays()
    {
        QSet<int> texts;
        for (const FixedFeast &feast : FixedFeasts) {
            QVERIFY(QDate(2023, feast.month, feast.day).isValid());
            texts.insert(feast.month * 100 + feast.day);
        }
        QCOMPARE(texts.size(), qsizetype(FixedFeasts.size()));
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
