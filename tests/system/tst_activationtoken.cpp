// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/activationtoken.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

using namespace std::chrono_literals;

// A second start asks the compositor for a token before it hands over: a
// compositor that is missing, hangs or talks nonsense must cost it no more
// than the wait, and give no token.
class TestActivationToken : public QObject {
    Q_OBJECT
private:
    QTemporaryDir folder_;

    // A socket listening at `path`, as a compositor's does.
    static int listenAt(const QByteArray &path)
    {
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        if (::bind(server, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 ||
            ::listen(server, 4) != 0) {
            ::close(server);
            return -1;
        }
        return server;
    }

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    void noTokenFromABadCompositor_data()
    {
        QTest::addColumn<QString>("compositor");
        QTest::newRow("nothing listens") << "none";
        // It never accepts: the connection waits in the backlog.
        QTest::newRow("a silent compositor") << "silent";
        QTest::newRow("it hangs up") << "hangs up";
        QTest::newRow("it talks nonsense") << "nonsense";
    }
    void noTokenFromABadCompositor()
    {
        QFETCH(QString, compositor);
        const QByteArray path = QFile::encodeName(folder_.filePath(QTest::currentDataTag()));
        int server = -1;
        std::thread answering;
        if (compositor != QLatin1String("none")) {
            server = listenAt(path);
            QVERIFY(server >= 0);
        }
        if (compositor == QLatin1String("hangs up") || compositor == QLatin1String("nonsense")) {
            const bool talks = compositor == QLatin1String("nonsense");
            answering = std::thread([server, talks] {
                const int client = ::accept(server, nullptr, nullptr);
                if (talks) {
                    const char junk[] = "\xff\xff\xff\xff\x10\x00\x00\x00garbage!";
                    [[maybe_unused]] const ssize_t written = ::write(client, junk, sizeof junk);
                    // Held open until the asker gives up and closes its end.
                    char byte;
                    while (::read(client, &byte, 1) > 0) {
                    }
                }
                ::close(client);
            });
        }
        // An absolute WAYLAND_DISPLAY names the socket itself.
        const QByteArray saved = qgetenv("WAYLAND_DISPLAY");
        qputenv("WAYLAND_DISPLAY", path);
        QElapsedTimer took;
        took.start();
        const QByteArray token = sys::requestActivationToken("ru.zorelan.Zorelan", 300ms);
        const qint64 elapsed = took.elapsed();
        qputenv("WAYLAND_DISPLAY", saved);
        if (saved.isNull())
            qunsetenv("WAYLAND_DISPLAY");
        if (answering.joinable())
            answering.join();
        if (server >= 0)
            ::close(server);
        QVERIFY2(token.isEmpty(), token.constData());
        // Well within the wait and a margin for a loaded machine: never a hang.
        QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    }

    // What may travel in the hand-over's line.
    void tokenShape_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<bool>("fits");
        QTest::newRow("wlroots") << QByteArray("4b6e2f0c9d1a8e3f7b5c2d4e6f8a0b1c") << true;
        QTest::newRow("startup id") << QByteArray("gnome-shell/Terminal/2519-7-host_TIME1234567") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("longest") << QByteArray(sys::TokenLimit, 'k') << true;
        QTest::newRow("too long") << QByteArray(sys::TokenLimit + 1, 'k') << false;
        QTest::newRow("a space") << QByteArray("a b") << false;
        QTest::newRow("a tab") << QByteArray("a\tb") << false;
        QTest::newRow("DEL") << QByteArray("a\x7f") << false;
        QTest::newRow("not ASCII") << QByteArray("жетон") << false;
    }
    void tokenShape()
    {
        QFETCH(QByteArray, token);
        QFETCH(bool, fits);
        QCOMPARE(sys::isActivationToken(token), fits);
    }
};

QTEST_GUILESS_MAIN(TestActivationToken)
#include "tst_activationtoken.moc"
