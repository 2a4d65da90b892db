// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/activationtoken.h"
#include "system/handover.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

#include <future>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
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
    static std::future<bool> ask(const QString &path, std::chrono::milliseconds wait = 2000ms,
                                 const QByteArray &token = {})
    {
        return std::async(std::launch::async,
                          [path, wait, token] { return sys::InstanceHandOver::askToFront(token, path, wait); });
    }

    // A client that connects and says nothing; -1 where it cannot connect
    // (the server's queue is full, or no descriptor is left).
    static int idleClient(const QString &path)
    {
        const QByteArray native = QFile::encodeName(path);
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (client < 0)
            return -1;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        if (::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
            ::close(client);
            return -1;
        }
        return client;
    }

    // Whether the server has closed its end: the client reads the end of the stream.
    static bool dropped(int client)
    {
        char byte = 0;
        return ::recv(client, &byte, 1, MSG_DONTWAIT) == 0;
    }

    // The descriptors the process may hold, and back as they were.
    class DescriptorLimit {
    public:
        explicit DescriptorLimit(rlim_t soft)
        {
            ::getrlimit(RLIMIT_NOFILE, &before_);
            const struct rlimit limit = {std::min(soft, before_.rlim_max), before_.rlim_max};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &before_); }

    private:
        struct rlimit before_ {};
    };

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

    // The second start's activation token reaches the running instance as it
    // was; one that could not travel in the line goes as no token, and the
    // calendar still comes to the front as far as the desktop lets it.
    void theTokenTravels_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("received");
        QTest::newRow("none") << QByteArray() << QByteArray();
        // wlroots makes 32 hexadecimal digits; mutter and GTK longer names.
        QTest::newRow("wlroots") << QByteArray("4b6e2f0c9d1a8e3f7b5c2d4e6f8a0b1c")
                                 << QByteArray("4b6e2f0c9d1a8e3f7b5c2d4e6f8a0b1c");
        QTest::newRow("startup id") << QByteArray("gnome-shell/Terminal/2519-7-host_TIME1234567")
                                    << QByteArray("gnome-shell/Terminal/2519-7-host_TIME1234567");
        QTest::newRow("longest") << QByteArray(sys::TokenLimit, 'k') << QByteArray(sys::TokenLimit, 'k');
        QTest::newRow("too long") << QByteArray(sys::TokenLimit + 1, 'k') << QByteArray();
        QTest::newRow("a space") << QByteArray("two words") << QByteArray();
        QTest::newRow("a line feed") << QByteArray("one\nfront") << QByteArray();
    }
    void theTokenTravels()
    {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, received);
        sys::InstanceHandOver running(socketPath());
        QVERIFY(running.listen());
        QSignalSpy fronts(&running, &sys::InstanceHandOver::frontRequested);
        std::future<bool> asked = ask(socketPath(), 2000ms, token);
        QVERIFY(fronts.wait(5000));
        QVERIFY(asked.get());
        QCOMPARE(fronts.size(), 1);
        QCOMPARE(fronts.at(0).at(0).toByteArray(), received);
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
    // Clients that say nothing are dropped after a moment, and however many
    // there are a second start still gets through: the oldest gives way.
    void idleClientsAreDroppedAndGiveWay()
    {
        sys::InstanceHandOver running(socketPath());
        QVERIFY(running.listen());
        QSignalSpy fronts(&running, &sys::InstanceHandOver::frontRequested);
        std::vector<int> clients;
        for (int i = 0; i < 40; ++i) {
            const int client = idleClient(socketPath());
            QVERIFY(client >= 0);
            clients.push_back(client);
            QCoreApplication::processEvents();
        }
        std::future<bool> asked = ask(socketPath());
        QVERIFY(fronts.wait(5000));
        QVERIFY(asked.get());
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(clients.cbegin(), clients.cend(), dropped), 5000);
        for (const int client : clients)
            ::close(client);
    }

    // More idle clients than a process usually has descriptors, as another
    // program of the user could open: the server holds a few of them only,
    // and a second start still gets through.
    void aFloodOfIdleClients()
    {
        struct rlimit allowed {};
        ::getrlimit(RLIMIT_NOFILE, &allowed);
        if (allowed.rlim_max < 2048)
            QSKIP("the clients need more descriptors than the process may have");
        const DescriptorLimit raised(4096);
        sys::InstanceHandOver running(socketPath());
        QVERIFY(running.listen());
        QSignalSpy fronts(&running, &sys::InstanceHandOver::frontRequested);
        std::vector<int> clients;
        for (int i = 0; i < 1100; ++i) {
            if (const int client = idleClient(socketPath()); client >= 0)
                clients.push_back(client);
            QCoreApplication::processEvents();
        }
        QVERIFY2(clients.size() > 1024, qPrintable(QString::number(clients.size())));
        const qsizetype open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
        QVERIFY2(open - qsizetype(clients.size()) < 64, qPrintable(QString::number(open - qsizetype(clients.size()))));
        std::future<bool> asked = ask(socketPath());
        QVERIFY(fronts.wait(5000));
        QVERIFY(asked.get());
        for (const int client : clients)
            ::close(client);
    }

    // An accept that finds no descriptor left makes Qt close the server and
    // remove its socket; it listens again once descriptors are free.
    void listensAgainAfterAFailedAccept()
    {
        sys::InstanceHandOver running(socketPath());
        QVERIFY(running.listen());
        QSignalSpy fronts(&running, &sys::InstanceHandOver::frontRequested);
        {
            const DescriptorLimit lowered(256);
            // Every descriptor taken but one, for the client: none is left
            // for the server's accept.
            std::vector<int> taken;
            for (int copy = ::open("/dev/null", O_RDONLY | O_CLOEXEC); copy >= 0;
                 copy = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
                taken.push_back(copy);
            QVERIFY(!taken.empty());
            ::close(taken.back());
            taken.pop_back();
            const int client = idleClient(socketPath());
            QVERIFY(client >= 0);
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(socketPath()), 5000);
            ::close(client);
            for (const int copy : taken)
                ::close(copy);
        }
        std::future<bool> asked = ask(socketPath(), 5000ms);
        QVERIFY(fronts.wait(8000));
        QVERIFY(asked.get());
    }

    // A server that takes the request and closes without answering (one
    // that dropped it) is no hand-over: the second start says it failed.
    void aRequestNobodyAnswers()
    {
        QLocalServer mute;
        QVERIFY(mute.listen(socketPath()));
        connect(&mute, &QLocalServer::newConnection, &mute, [&mute] {
            while (QLocalSocket *socket = mute.nextPendingConnection())
                socket->abort();
        });
        std::future<bool> asked = ask(socketPath(), 500ms);
        QTRY_VERIFY_WITH_TIMEOUT(asked.wait_for(0ms) == std::future_status::ready, 5000);
        QVERIFY(!asked.get());
    }

    void otherTalkIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("another word") << QByteArray("quit\n");
        QTest::newRow("no line end") << QByteArray("front");
        QTest::newRow("a flood") << QByteArray(4096, 'x');
        QTest::newRow("a token with a control character") << QByteArray("front ab\tcd\n");
        QTest::newRow("a token too long") << QByteArray("front " + QByteArray(sys::TokenLimit + 1, 'k') + '\n');
        QTest::newRow("no space before the token") << QByteArray("frontabcd\n");
        QTest::newRow("an empty token") << QByteArray("front \n");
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
