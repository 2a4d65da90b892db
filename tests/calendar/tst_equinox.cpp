// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/equinox.h"

#include <QTest>
#include <QTimeZone>

using namespace calendar;

class TestEquinox : public QObject {
    Q_OBJECT
private slots:
    // Published instants of the March equinox, to the minute in UTC.
    void publishedInstants_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDateTime>("published");
        const auto utc = [](int year, int day, int hour, int minute) {
            return QDateTime(QDate(year, 3, day), QTime(hour, minute), QTimeZone::utc());
        };
        // The naval observatories' tables of the seasons.
        QTest::newRow("1999") << 1999 << utc(1999, 21, 1, 46);
        QTest::newRow("2000") << 2000 << utc(2000, 20, 7, 35);
        QTest::newRow("2019") << 2019 << utc(2019, 20, 21, 58);
        QTest::newRow("2020") << 2020 << utc(2020, 20, 3, 50);
        QTest::newRow("2021") << 2021 << utc(2021, 20, 9, 37);
        QTest::newRow("2022") << 2022 << utc(2022, 20, 15, 33);
        QTest::newRow("2023") << 2023 << utc(2023, 20, 21, 24);
        QTest::newRow("2024") << 2024 << utc(2024, 20, 3, 6);
        QTest::newRow("2025") << 2025 << utc(2025, 20, 9, 1);
        QTest::newRow("2026") << 2026 << utc(2026, 20, 14, 46);
        QTest::newRow("2027") << 2027 << utc(2027, 20, 20, 25);
        QTest::newRow("2028") << 2028 << utc(2028, 20, 2, 17);
    }
    void publishedInstants()
    {
        QFETCH(int, year);
        QFETCH(QDateTime, published);
        const QDateTime computed = marchEquinox(year);
        QVERIFY(computed.isValid());
        QVERIFY2(qAbs(computed.secsTo(published)) <= 120, qPrintable(computed.toString(Qt::ISODate)));
    }

    // The day in Moscow time, and the tooltip's text: near midnight in
    // Moscow the UTC day is the day before.
    void moscowDay_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("text");
        // Checked against an independent ephemeris; the years and
        // those within an hour of midnight in Moscow.
        QTest::newRow("1900") << 1900 << QDate(1900, 3, 21) << "21 марта 04:39";
        QTest::newRow("1999") << 1999 << QDate(1999, 3, 21) << "21 марта 04:45";
        QTest::newRow("2019, after midnight") << 2019 << QDate(2019, 3, 21) << "21 марта 00:58";
        QTest::newRow("2023, after midnight") << 2023 << QDate(2023, 3, 21) << "21 марта 00:24";
        QTest::newRow("2024") << 2024 << QDate(2024, 3, 20) << "20 марта 06:06";
        QTest::newRow("2027, before midnight") << 2027 << QDate(2027, 3, 20) << "20 марта 23:24";
        QTest::newRow("2031") << 2031 << QDate(2031, 3, 20) << "20 марта 22:40";
        QTest::newRow("2096, on the 19th") << 2096 << QDate(2096, 3, 19) << "19 марта 17:02";
        QTest::newRow("2200") << 2200 << QDate(2200, 3, 20) << "20 марта 21:40";
        QTest::newRow("2300") << 2300 << QDate(2300, 3, 21) << "21 марта 03:39";
        QTest::newRow("2499") << 2499 << QDate(2499, 3, 20) << "20 марта 09:01";
    }
    void moscowDay()
    {
        QFETCH(int, year);
        QFETCH(QDate, day);
        QFETCH(QString, text);
        QCOMPARE(marchEquinoxInMoscow(year).date(), day);
        QCOMPARE(marchEquinoxInMoscow(year).offsetFromUtc(), 3 * 3600);
        QCOMPARE(marchEquinoxText(year), text);
    }

    // Every year shown has its equinox on 19 to 21 March, a tropical year
    // (365.2422 days) after the last within the swing of the Sun's
    // perturbations.
    void everyYear()
    {
        QDateTime previous = marchEquinoxInMoscow(1899);
        for (int year = 1900; year <= 2499; ++year) {
            const QDateTime instant = marchEquinoxInMoscow(year);
            const QDate day = instant.date();
            QVERIFY2(day.month() == 3 && day.day() >= 19 && day.day() <= 21, qPrintable(QString::number(year)));
            QVERIFY2(qAbs(previous.secsTo(instant) / 86400.0 - 365.2422) < 0.03, qPrintable(QString::number(year)));
            previous = instant;
        }
    }

    void outsideTheYears()
    {
        QVERIFY(!marchEquinox(999).isValid());
        QVERIFY(!marchEquinox(3001).isValid());
        QVERIFY(marchEquinoxText(3001).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEquinox)
#include "tst_equinox.moc"
