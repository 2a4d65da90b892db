// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/handover.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace std::chrono_literals;

class TestHandOver : public QObject {
    Q_OBJECT
private:
    QTemporaryDir folder_;
    QString socketPath() const { return folder_.filePath(QStringLiteral("zorelan.socket")); }

    // A second start asks from a process of its own; here from a thread, while
    // the running instance's loop turns.
    static std::future<bool> ask(const QString &path, std::chrono::milliseconds wait = 2000ms)
    {
        return std::async(std::launch::async, [path, wait] { return sys::InstanceHandOver::askToFront(path, wait); });
    }

private slots:
    void aSecondStartAsksTheRunningOne()
    {
        sys::InstanceHandOver running(socketPath());
        QVERIFY(running.listen());
        QSignalSpy fronts(&running, &sys::InstanceHandOver::frontRequested);
        std::future<bool> asked = ask(socketPath());
        QVERIFY(fronts.wait(5000));
        QVERIFY(asked.get());
        QCOMPARE(fronts.size(), 1);
    }

    // The lock is taken before the socket listens: a start in between waits
    // for it.
    void theRequestWaitsForTheListener()
    {
        std::future<bool> asked = ask(socketPath());
        QTest::qWait(150);
        sys::InstanceHandOver running(socketPath());
        QSignalSpy fronts(&running, &sys::InstanceHandOver::frontRequested);
        QVERIFY(running.listen());
        QVERIFY(fronts.wait(5000));
        QVERIFY(asked.get());
    }

    // A killed instance leaves its socket file, where no one listens: a
    // start gives up on it, and the next instance listens there all the same.
    void aDeadInstancesSocket()
    {
        const QByteArray path = socketPath().toLocal8Bit();
        const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        QCOMPARE(::bind(dead, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
        ::close(dead);
        QVERIFY(QFileInfo::exists(socketPath()));
        QVERIFY(!ask(socketPath(), 200ms).get());
        sys::InstanceHandOver next(socketPath());
        QVERIFY2(next.listen(), qPrintable(next.problem()));
        QSignalSpy fronts(&next, &sys::InstanceHandOver::frontRequested);
        std::future<bool> asked = ask(socketPath());
        QVERIFY(fronts.wait(5000));
        QVERIFY(asked.get());
    }

    // Anything but the request, or a request that never ends its line,
    // brings nothing to the front.
    void otherTalkIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("another word") << QByteArray("quit\n");
        QTest::newRow("no line end") << QByteArray("front");
        QTest::newRow("a flood") << QByteArray(4096, 'x');
    }
    void otherTalkIsIgnored()
    {
        QFETCH(QByteArray, sent);
        sys::InstanceHandOver running(socketPath());
        QVERIFY(running.listen());
        QSignalSpy fronts(&running, &sys::InstanceHandOver::frontRequested);
        QLocalSocket talker;
        talker.connectToServer(socketPath());
        QVERIFY(talker.waitForConnected(2000));
        talker.write(sent);
        QVERIFY(talker.waitForBytesWritten(2000));
        QTest::qWait(200);
        QCOMPARE(fronts.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
