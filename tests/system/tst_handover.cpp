// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/activationtoken.h"
#include "system/handover.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

#include <future>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <poll.h>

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

    // A socket that listens at `path` and that nobody serves; -1 where it cannot.
    static int bareListener(const QString &path)
    {
        const QByteArray native = QFile::encodeName(path);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
        if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0
            || ::listen(listener, 8) != 0) {
            ::close(listener);
            return -1;
        }
        return listener;
    }

    // The CPU time the process has had, in milliseconds.
    static double cpuMs()
    {
        rusage used{};
        ::getrusage(RUSAGE_SELF, &used);
        return double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3
               + double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3;
    }

    // Whether the server has closed its end: the client reads the end of the stream.
    static bool dropped(int client)
    {
        char byte = 0;
        const ssize_t got = ::recv(client, &byte, 1, MSG_DONTWAIT);
        // Closed with the client's words unread, the end comes as a reset.
        return got == 0 || (got < 0 && errno == ECONNRESET);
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

    // An accept that finds no descriptor left leaves the connection queued;
    // the server neither spins on it nor stops, and takes it once
    // descriptors are free again.
    void waitsOutAFailedAccept()
    {
        sys::InstanceHandOver running(socketPath());
        QVERIFY(running.listen());
        QSignalSpy fronts(&running, &sys::InstanceHandOver::frontRequested);
        std::future<bool> asked;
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
            const double before = cpuMs();
            QTest::qWait(500);
            QVERIFY2(cpuMs() - before < 250, "the loop spun on a connection it could not accept");
            QVERIFY(QFileInfo::exists(socketPath()));
            ::close(client);
            for (const int copy : taken)
                ::close(copy);
        }
        asked = ask(socketPath(), 5000ms);
        QVERIFY(fronts.wait(8000));
        QVERIFY(asked.get());
    }

    // A server that takes the request and closes without answering (one
    // that dropped it) is no hand-over: the second start says it failed.
    void aRequestNobodyAnswers()
    {
        const int mute = bareListener(socketPath());
        QVERIFY(mute >= 0);
        std::atomic<bool> done = false;
        std::thread dropper([mute, &done] {
            while (!done) {
                pollfd incoming{mute, POLLIN, 0};
                if (::poll(&incoming, 1, 20) == 1)
                    ::close(::accept(mute, nullptr, nullptr));
            }
        });
        std::future<bool> asked = ask(socketPath(), 500ms);
        const bool answered = asked.get();
        done = true;
        dropper.join();
        ::close(mute);
        QVERIFY(!answered);
    }

    // The socket is the user's alone, and goes with the listener; a socket
    // another has put in its place since stays.
    void theSocketFile()
    {
        {
            sys::InstanceHandOver running(socketPath());
            QVERIFY(running.listen());
            QFileInfo file(socketPath());
            QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                     QFile::Permissions());
        }
        QVERIFY(!QFileInfo::exists(socketPath()));
        {
            sys::InstanceHandOver running(socketPath());
            QVERIFY(running.listen());
            QVERIFY(QFile::remove(socketPath()));
            const int other = bareListener(socketPath());
            QVERIFY(other >= 0);
            ::close(other);
        }
        QVERIFY(QFileInfo::exists(socketPath()));
        QVERIFY(QFile::remove(socketPath()));
    }

    // A path too long for a socket's address is refused, with its reason.
    void aPathTooLong()
    {
        sys::InstanceHandOver running(folder_.filePath(QString(200, QLatin1Char('s'))));
        QVERIFY(!running.listen());
        QVERIFY2(running.problem().contains(QStringLiteral("второй запуск не вызовет этот календарь")),
                 qPrintable(running.problem()));
        QVERIFY(!sys::InstanceHandOver::askToFront({}, folder_.filePath(QString(200, QLatin1Char('s'))), 100ms));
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
        const int talker = idleClient(socketPath());
        QVERIFY(talker >= 0);
        QCOMPARE(::send(talker, sent.constData(), std::size_t(sent.size()), MSG_NOSIGNAL), ssize_t(sent.size()));
        // Answered with the end of the stream, and nothing came to the front.
        QTRY_VERIFY_WITH_TIMEOUT(dropped(talker), 3000);
        ::close(talker);
        QCOMPARE(fronts.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
