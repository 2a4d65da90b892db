// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/idlewatcher.h"
#include "system/idle.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The desktop, played by the test.
class FakeIdleSource final : public sys::IdleSource {
public:
    QString name() const override { return QStringLiteral("fake"); }
    void goIdle() { emit idle(); }
    void comeBack() { emit resumed(); }
};

// A calendar that stands until it is told to end, as the real one does.
const app::IdleWatcher::Calendar Standing{QStringLiteral("/bin/sleep"), {QStringLiteral("30")}};

} // namespace

Q_DECLARE_METATYPE(app::IdleWatcher::Calendar)

class TestIdleWatcher : public QObject {
    Q_OBJECT
private slots:
    // Idle: the calendar; the user's return ends it at once; the next idle
    // period brings it again.
    void showsWhileIdle()
    {
        FakeIdleSource source;
        app::IdleWatcher watcher(source, Standing, [] { return false; });
        QSignalSpy shown(&watcher, &app::IdleWatcher::shown);
        QSignalSpy closed(&watcher, &app::IdleWatcher::closed);
        for (int period = 1; period <= 2; ++period) {
            source.goIdle();
            QVERIFY(watcher.showing());
            QCOMPARE(shown.size(), period);
            // A second notice of the same period starts no second calendar.
            source.goIdle();
            QCOMPARE(shown.size(), period);
            QElapsedTimer ending;
            ending.start();
            source.comeBack();
            QVERIFY(closed.wait(1000) || closed.size() == period);
            QVERIFY(ending.elapsed() < 1000);
            QVERIFY(!watcher.showing());
        }
    }

    // A calendar closed by its own key leaves the watcher waiting: nothing
    // until the next idle period.
    void calendarClosedByItself()
    {
        FakeIdleSource source;
        app::IdleWatcher watcher(source, {QStringLiteral("/bin/true"), {}}, [] { return false; });
        QSignalSpy closed(&watcher, &app::IdleWatcher::closed);
        source.goIdle();
        QVERIFY(closed.wait(5000));
        QVERIFY(!watcher.showing());
        source.comeBack();
        QVERIFY(!watcher.showing());
        source.goIdle();
        QVERIFY(watcher.showing());
    }

    // Nothing is shown over an open calendar or a locked session; the lock
    // closes a calendar shown, and after the unlock the next period shows it.
    void keptAway()
    {
        FakeIdleSource source;
        bool open = true;
        app::IdleWatcher watcher(source, Standing, [&open] { return open; });
        source.goIdle();
        QVERIFY(!watcher.showing());
        source.comeBack();
        open = false;
        source.goIdle();
        QVERIFY(watcher.showing());
        QSignalSpy closed(&watcher, &app::IdleWatcher::closed);
        watcher.setSessionLocked(true);
        QVERIFY(closed.wait(1000));
        source.comeBack();
        source.goIdle();
        QVERIFY(!watcher.showing());
        watcher.setSessionLocked(false);
        source.comeBack();
        source.goIdle();
        QVERIFY(watcher.showing());
    }

    // Ending the watcher ends its calendar, even one that does not heed the
    // signal, and does not hang on it.
    void stopEndsTheCalendar_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("ends at the signal") << QStringLiteral("touch \"$0\"; exec sleep 30");
        QTest::newRow("ignores the signal") << QStringLiteral("trap '' TERM; touch \"$0\"; exec sleep 30");
    }
    void stopEndsTheCalendar()
    {
        QFETCH(QString, script);
        QTemporaryDir folder;
        const QString ready = folder.filePath(QStringLiteral("ready"));
        FakeIdleSource source;
        app::IdleWatcher watcher(source, {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, ready}},
                                 [] { return false; });
        QSignalSpy closed(&watcher, &app::IdleWatcher::closed);
        source.goIdle();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ready), 5000);
        QElapsedTimer ending;
        ending.start();
        watcher.stop();
        QVERIFY(!watcher.showing());
        QCOMPARE(closed.size(), 1);
        QVERIFY(ending.elapsed() < 10'000);
    }

    // A calendar that cannot start leaves the watcher as it was.
    void calendarMissing()
    {
        FakeIdleSource source;
        app::IdleWatcher watcher(source, {QStringLiteral("/nonexistent/zorelan"), {}}, [] { return false; });
        source.goIdle();
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.showing(), 5000);
        source.comeBack();
        source.goIdle();
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.showing(), 5000);
    }
};

QTEST_GUILESS_MAIN(TestIdleWatcher)
#include "tst_idlewatcher.moc"
