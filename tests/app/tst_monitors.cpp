// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design.h"
#include "app/monitors.h"
#include "windowfixture.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Two monitors side by side (offscreen-two-monitors.json): 1024 by 768 on
// the left, the primary, and 1280 by 1024 on the right; music in muz/.
struct MonitorsFixture : WindowFixture {
    MonitorsFixture() : WindowFixture(QDateTime(QDate(2025, 1, 7), QTime(10, 0)))
    {
        addFile(QStringLiteral("muz/velmar.mid"), "MThd");
    }
};

} // namespace

class TestMonitors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    // Each monitor has a window of its own that covers it, full screen on it,
    // laid out for it as a lone window on that monitor would be, and only the
    // first window plays the music.
    void windowOnEveryMonitor()
    {
        MonitorsFixture fixture;
        app::MonitorWindows windows(fixture.environment());
        windows.start();
        QCOMPARE(windows.windows().size(), std::size_t(2));
        QCOMPARE(windows.windows()[0]->screen(), QGuiApplication::primaryScreen());
        QCOMPARE_NE(windows.windows()[0]->screen(), windows.windows()[1]->screen());
        // The music starts once the first window has painted and filled.
        QTRY_COMPARE(fixture.commands, QByteArrayList{R"(play "muz\velmar.mid")"});

        for (const auto &window : windows.windows()) {
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QCOMPARE(window->geometry(), window->screen()->geometry());
            // Asked of the desktop, which puts it over the panels of that monitor.
            QVERIFY(window->windowState().testFlag(Qt::WindowFullScreen));
            QCOMPARE(window->windowHandle()->screen(), window->screen());

            app::Environment alone = fixture.environment();
            alone.music = false;
            app::Form1 reference(alone);
            reference.setScreen(window->screen());
            reference.Load();
            reference.showAndStart();
            QVERIFY(QTest::qWaitForWindowExposed(&reference));
            // Positions only: the sizes follow the captions, which the fill
            // changes (the date line is centred on its text once February's
            // fill writes it), so both fills may first run to their end.
            const auto &shown = window->designOrder();
            const auto &expected = reference.designOrder();
            for (std::size_t i = 0; i < shown.size(); ++i)
                QTRY_COMPARE(shown[i]->pixelRect().topLeft(), expected[i]->pixelRect().topLeft());
        }
    }

    // The user's choice of the primary monitor alone: one window, with the music.
    void primaryMonitorAlone()
    {
        MonitorsFixture fixture;
        app::Environment environment = fixture.environment();
        environment.allMonitors = false;
        app::MonitorWindows windows(std::move(environment));
        windows.start();
        QCOMPARE(windows.windows().size(), std::size_t(1));
        QCOMPARE(windows.windows()[0]->screen(), QGuiApplication::primaryScreen());
        QTRY_COMPARE(fixture.commands, QByteArrayList{R"(play "muz\velmar.mid")"});
    }

    // A character key or a bare click on either window closes both, and so
    // does a signal to end; the music of the first stops whichever window had
    // the input.
    void inputOnAnyWindowClosesAll_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArrayList>("commands");
        const QByteArray play = R"(play "muz\velmar.mid")";
        const QByteArray stop = R"(stop "muz\velmar.mid")";
        // The window that has the music stops it on the input and again on unloading.
        QTest::newRow("key on the first") << 0 << "key" << QByteArrayList{play, stop, stop};
        QTest::newRow("key on the second") << 1 << "key" << QByteArrayList{play, stop};
        QTest::newRow("bare click on the first") << 0 << "click" << QByteArrayList{play, stop, stop};
        QTest::newRow("bare click on the second") << 1 << "click" << QByteArrayList{play, stop};
        QTest::newRow("a signal to end") << 1 << "signal" << QByteArrayList{play, stop};
    }

    void inputOnAnyWindowClosesAll()
    {
        QFETCH(int, window);
        QFETCH(QString, input);
        QFETCH(QByteArrayList, commands);
        MonitorsFixture fixture;
        app::MonitorWindows windows(fixture.environment());
        windows.start();
        app::Form1 &target = *windows.windows()[window];
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        // A bare point of the canvas, between the panels.
        const QPoint bare = target.rect().center() + QPoint(0, target.height() / 8);
        QVERIFY(!target.controlAt(bare));
        // The music has started: it waits for the fills to end.
        QTRY_COMPARE(fixture.commands.size(), 1);

        bool timedOut = false;
        QTimer::singleShot(0, &target, [&] {
            if (input == QLatin1String("click"))
                QTest::mouseClick(&target, Qt::LeftButton, {}, bare);
            else if (input == QLatin1String("key"))
                QTest::keyClick(&target, Qt::Key_Q);
            else
                windows.closeAll();
        });
        QTimer::singleShot(10000, qApp, [&] {
            timedOut = true;
            QApplication::quit();
        });
        QApplication::exec();
        QVERIFY(!timedOut);
        for (const auto &each : windows.windows())
            QVERIFY(!each->isVisible());
        QCOMPARE(fixture.commands, commands);
    }
};

QTEST_MAIN(TestMonitors)
#include "tst_monitors.moc"
