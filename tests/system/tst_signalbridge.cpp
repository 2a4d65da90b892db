// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/signalbridge.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

volatile std::sig_atomic_t earlierHandlerRan = 0;

void earlierHandler(int)
{
    earlierHandlerRan = 1;
}

} // namespace

class TestSignalBridge : public QObject {
    Q_OBJECT
private slots:
    // Each ending signal comes out of the event loop as `received`, not
    // inside the handler; the process goes on.
    void endingSignalsReachTheLoop_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void endingSignalsReachTheLoop()
    {
        QFETCH(int, number);
        sys::SignalBridge bridge(sys::EndingSignals);
        QSignalSpy received(&bridge, &sys::SignalBridge::received);
        QCOMPARE(::raise(number), 0);
        QCOMPARE(received.count(), 0);  // nothing runs inside the handler
        QVERIFY(received.wait(5000));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), number);
    }

    // Several signals before the loop runs all arrive, in order.
    void signalsWaitForTheLoop()
    {
        sys::SignalBridge bridge(sys::EndingSignals);
        QSignalSpy received(&bridge, &sys::SignalBridge::received);
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.at(0).at(0).toInt(), SIGHUP);
        QCOMPARE(received.at(1).at(0).toInt(), SIGTERM);
    }

    // Caught before there is a bridge, as at the start of main, a signal
    // ends nothing and waits for the bridge.
    void caughtBeforeTheBridge()
    {
        sys::catchSignals({SIGTERM});
        QCOMPARE(::raise(SIGTERM), 0);
        sys::SignalBridge bridge(sys::EndingSignals);
        QSignalSpy received(&bridge, &sys::SignalBridge::received);
        QVERIFY(received.wait(5000));
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), SIGTERM);
    }

    // Once the bridge is gone, the signal is handled as before it came.
    void earlierHandlingComesBack()
    {
        std::signal(SIGHUP, earlierHandler);
        {
            sys::SignalBridge bridge({SIGHUP});
            QSignalSpy received(&bridge, &sys::SignalBridge::received);
            ::raise(SIGHUP);
            QVERIFY(received.wait(5000));
            QCOMPARE(int(earlierHandlerRan), 0);
        }
        ::raise(SIGHUP);
        QCOMPARE(int(earlierHandlerRan), 1);
        std::signal(SIGHUP, SIG_DFL);
    }

    // A program that runs no bridge after all gives the signals back: one
    // that came while they were caught reaches the earlier handling at once,
    // and later ones go there too.
    void releasedSignalsComeBack()
    {
        earlierHandlerRan = 0;
        std::signal(SIGHUP, earlierHandler);
        sys::catchSignals({SIGHUP});
        ::raise(SIGHUP);
        QCOMPARE(int(earlierHandlerRan), 0);
        sys::releaseSignals();
        QCOMPARE(int(earlierHandlerRan), 1);
        earlierHandlerRan = 0;
        ::raise(SIGHUP);
        QCOMPARE(int(earlierHandlerRan), 1);
        std::signal(SIGHUP, SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TestSignalBridge)
#include "tst_signalbridge.moc"
