// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/clock.h"
#include "system/daywatcher.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace std::chrono_literals;

namespace {

QDateTime utc(QDate date, QTime time)
{
    return QDateTime(date, time, QTimeZone::utc());
}

QDateTime inZone(const char *zone, QDate date, QTime time)
{
    return QDateTime(date, time, QTimeZone(zone));
}

} // namespace

class TestDayWatcher : public QObject {
    Q_OBJECT
private slots:
    // The expected waits count the hours the day really has; the zones'
    // rules are those of the system's time-zone data.
    void untilNextDay_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("msecs");
        const QDate march15(2027, 3, 15);
        QTest::newRow("noon") << utc(march15, QTime(12, 0)) << qint64(12 * 3600'000);
        QTest::newRow("a moment before midnight") << utc(march15, QTime(23, 59, 59, 999)) << qint64(1);
        QTest::newRow("midnight itself") << utc(march15, QTime(0, 0)) << qint64(24 * 3600'000);
        QTest::newRow("31 December") << utc(QDate(2027, 12, 31), QTime(23, 0)) << qint64(3600'000);
        QTest::newRow("28 February of a leap year") << utc(QDate(2028, 2, 28), QTime(23, 30)) << qint64(1800'000);
        QTest::newRow("local time") << QDateTime(march15, QTime(18, 0)) << qint64(6 * 3600'000);
        QTest::newRow("three hours east of UTC")
            << QDateTime(march15, QTime(22, 0), QTimeZone(3 * 3600)) << qint64(2 * 3600'000);
        QTest::newRow("Berlin, a day of 23 hours")
            << inZone("Europe/Berlin", QDate(2027, 3, 28), QTime(0, 30)) << qint64(22 * 3600'000 + 1800'000);
        QTest::newRow("Berlin, a day of 25 hours")
            << inZone("Europe/Berlin", QDate(2027, 10, 31), QTime(0, 30)) << qint64(24 * 3600'000 + 1800'000);
        // Chile moves its clocks on at midnight: 5 September 2027 begins at 01:00.
        QTest::newRow("Santiago, a day without midnight")
            << inZone("America/Santiago", QDate(2027, 9, 4), QTime(12, 0)) << qint64(12 * 3600'000);
    }
    void untilNextDay()
    {
        QFETCH(QDateTime, now);
        QFETCH(qint64, msecs);
        if (now.timeSpec() == Qt::TimeZone && !now.timeZone().isValid())
            QSKIP("no time-zone data for this zone");
        QCOMPARE(sys::untilNextDay(now).count(), msecs);
    }

    // The timer armed at start goes off just after the clock's midnight.
    void midnight()
    {
        const QDate day(2027, 3, 15);
        sys::FixedClock clock(QDateTime(day, QTime(23, 59, 59, 800)));
        sys::DayWatcher watcher(clock);
        QSignalSpy changed(&watcher, &sys::DayWatcher::dayChanged);
        watcher.start(day);
        QCOMPARE(changed.count(), 0);
        // Time passes, as far as the clock the window reads is concerned.
        clock.set(QDateTime(day.addDays(1), QTime(0, 0, 0, 100)));
        QVERIFY(changed.wait(3000));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDate(), day.addDays(1));

        // Armed again for the following midnight, not sooner.
        QVERIFY(!changed.wait(500));
        watcher.stop();
    }

    // A notice of a clock that was set, or of a new zone, brings the day the
    // clock gives; a notice within the same day brings nothing.
    void notices_data()
    {
        QTest::addColumn<QDateTime>("before");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QDate>("newDay");
        const QDateTime noon = utc(QDate(2027, 3, 15), QTime(12, 0));
        QTest::newRow("forward by three days") << noon << noon.addDays(3) << QDate(2027, 3, 18);
        QTest::newRow("back by two days") << noon << noon.addDays(-2) << QDate(2027, 3, 13);
        QTest::newRow("forward by an hour") << noon << noon.addSecs(3600) << QDate();
        QTest::newRow("back over New Year") << utc(QDate(2028, 1, 1), QTime(0, 10)) << utc(QDate(2027, 12, 31), QTime(23, 50))
                                            << QDate(2027, 12, 31);
        const QDateTime lateEvening = utc(QDate(2027, 3, 15), QTime(22, 30));
        QTest::newRow("a zone three hours east") << lateEvening << lateEvening.toOffsetFromUtc(3 * 3600)
                                                 << QDate(2027, 3, 16);
        QTest::newRow("a zone an hour west") << lateEvening << lateEvening.toOffsetFromUtc(-3600) << QDate();
    }
    void notices()
    {
        QFETCH(QDateTime, before);
        QFETCH(QDateTime, after);
        QFETCH(QDate, newDay);
        sys::FixedClock clock(before);
        sys::DayWatcher watcher(clock);
        QSignalSpy changed(&watcher, &sys::DayWatcher::dayChanged);
        watcher.start(before.date());
        clock.set(after);
        watcher.recheck();
        QCOMPARE(changed.count(), newDay.isValid() ? 1 : 0);
        if (newDay.isValid())
            QCOMPARE(changed.at(0).at(0).toDate(), newDay);
        watcher.recheck();
        QCOMPARE(changed.count(), newDay.isValid() ? 1 : 0);  // told once
    }

    // Started on a day that is already over, it says so at once; stopped, it
    // says nothing.
    void startAndStop()
    {
        sys::FixedClock clock(utc(QDate(2027, 3, 16), QTime(0, 0, 1)));
        sys::DayWatcher watcher(clock);
        QSignalSpy changed(&watcher, &sys::DayWatcher::dayChanged);
        watcher.start(QDate(2027, 3, 15));
        QCOMPARE(changed.count(), 1);
        watcher.stop();
        clock.set(utc(QDate(2027, 3, 20), QTime(12, 0)));
        watcher.recheck();
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDayWatcher)
#include "tst_daywatcher.moc"
