// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/dates.h"
#include "runtime/palette.h"
#include "runtime/random.h"

#include <QTest>

namespace {

// Locale data from Qt 6.5 on puts a narrow no-break space before AM/PM where
// older data has a plain one: the digits and their order are what is meant,
// so every space separator reads as a plain space.
QString withPlainSpaces(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Separator_Space)
            c = u' ';
    }
    return text;
}

} // namespace

class TestDates : public QObject {
    Q_OBJECT
private slots:
    void dayMonth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("7 January") << "07.01" << 2025 << QDate(2025, 1, 7);
        QTest::newRow("one-digit fields") << "7.1" << 2025 << QDate(2025, 1, 7);
        QTest::newRow("29 February, leap year") << "29.02" << 2024 << QDate(2024, 2, 29);
        QTest::newRow("29 February, common year") << "29.02" << 2025 << QDate();
        QTest::newRow("31 April") << "31.04" << 2025 << QDate();
        QTest::newRow("month 13") << "01.13" << 2025 << QDate();
        QTest::newRow("day 0") << "00.05" << 2025 << QDate();
        QTest::newRow("letters") << "ab.cd" << 2025 << QDate();
        QTest::newRow("empty") << "" << 2025 << QDate();
        QTest::newRow("month first is not read") << "12/31" << 2025 << QDate();
        QTest::newRow("trailing text") << "07.01 " << 2025 << QDate();
        QTest::newRow("three-digit day") << "107.01" << 2025 << QDate();
        QTest::newRow("three-digit month") << "07.011" << 2025 << QDate();
        QTest::newRow("no month") << "07." << 2025 << QDate();
        QTest::newRow("no day") << ".01" << 2025 << QDate();
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٠٧.٠١") << 2025 << QDate();
    }
    void dayMonth()
    {
        QFETCH(QString, text);
        QFETCH(int, year);
        QFETCH(QDate, expected);
        const auto date = runtime::dayMonthDate(text, year);
        QCOMPARE(date.value_or(QDate()), expected);
    }

    // A locale's short date with a two-digit year still gets four digits.
    void shortDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Russian") << "ru_RU" << QDate(2025, 3, 5) << "05.03.2025";
        QTest::newRow("American") << "en_US" << QDate(2026, 1, 5) << "1/5/2026";
        QTest::newRow("German") << "de_DE" << QDate(2025, 3, 5) << "05.03.2025";
        QTest::newRow("31 December") << "ru_RU" << QDate(2026, 12, 31) << "31.12.2026";
    }
    void shortDate()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(runtime::shortDateText(date, QLocale(locale)), expected);
    }

    // Hours, minutes and seconds, and no time zone. The Russian forms have no
    // spaces, so they are compared exactly.
    void timeOfDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Russian morning") << "ru_RU" << QTime(6, 5, 9) << "06:05:09";
        QTest::newRow("Russian evening") << "ru_RU" << QTime(23, 59, 59) << "23:59:59";
        QTest::newRow("American") << "en_US" << QTime(18, 4, 0) << "6:04:00 PM";
        QTest::newRow("American morning") << "en_US" << QTime(9, 30, 5) << "9:30:05 AM";
    }
    void timeOfDay()
    {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        QCOMPARE(withPlainSpaces(runtime::timeText(time, QLocale(locale))), expected);
    }

    // The C and POSIX locales show dates and times in the Russian form; any
    // other keeps the locale's own (here a German default, pinned for the test).
    void shownLocale_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("none set") << QByteArray() << "02.01.2027" << "18:04:00";
        QTest::newRow("C") << QByteArray("C") << "02.01.2027" << "18:04:00";
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << "02.01.2027" << "18:04:00";
        QTest::newRow("POSIX") << QByteArray("POSIX") << "02.01.2027" << "18:04:00";
        QTest::newRow("a locale of its own") << QByteArray("de_DE.UTF-8") << "02.01.27" << "18:04:00";
        QTest::newRow("a name that starts with C") << QByteArray("ca_ES.UTF-8") << "02.01.27" << "18:04:00";
    }
    void shownLocale()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, date);
        QFETCH(QString, time);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QLocale shown = runtime::shownLocale(name);
        QLocale::setDefault(before);
        QCOMPARE(shown.toString(QDate(2027, 1, 2), QLocale::ShortFormat), date);
        QCOMPARE(withPlainSpaces(runtime::timeText(QTime(18, 4), shown)), time);
    }

    void decimal()
    {
        QCOMPARE(runtime::decimalText(7), QStringLiteral("7"));
        QCOMPARE(runtime::decimalText(-12), QStringLiteral("-12"));
    }

    void randomStaysBelowOne()
    {
        runtime::SystemRandom random;
        float lowest = 1, highest = 0;
        for (int i = 0; i < 100000; ++i) {
            const float r = random.next();
            QVERIFY(r >= 0.0f && r < 1.0f);
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
        // Uniform over the range, not stuck in a corner of it.
        QVERIFY(lowest < 0.01f);
        QVERIFY(highest > 0.99f);
    }

    void palette()
    {
        QCOMPARE(runtime::ConsolePalette[0], runtime::rgb(0, 0, 0));
        QCOMPARE(runtime::ConsolePalette[7], runtime::rgb(192, 192, 192));
        QCOMPARE(runtime::ConsolePalette[9], runtime::Blue);
        QCOMPARE(runtime::ConsolePalette[12], runtime::Red);
        QCOMPARE(runtime::ConsolePalette[15], runtime::rgb(255, 255, 255));
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
