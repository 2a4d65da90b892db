// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

// Checks two halves of one question: which displays a start would find missing, and whether a
// given display answers. The first half runs sys::missingDisplay over a table of settings with a
// lambda in place of the real probe, so no display is touched. The second half calls
// sys::probeDisplay, which takes its target from environment variables. Those belong to the whole
// process, so each probe test sets them before the call and unsets the display's name afterwards.
class TestDisplay : public QObject {
    Q_OBJECT
private slots:
    // Which platform Qt will try decides which display must answer; the
    // probe here answers for the platforms named in `answering`.
    void missingDisplay_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<bool>("waylandSession");
        QTest::addColumn<QStringList>("answering");
        // Names of the displays that failed to answer, joined by ", " in the order tried; empty
        // when some platform of the setting can be used.
        QTest::addColumn<QString>("missing");
        const QStringList none;
        QTest::newRow("X answers") << QByteArray("xcb") << false << QStringList{"xcb"} << "";
        QTest::newRow("no X server") << QByteArray("xcb") << false << none << "X";
        // What follows the colon is arguments to the platform: "xcb:nograb" must be judged just as
        // "xcb" is.
        QTest::newRow("platform arguments") << QByteArray("xcb:nograb") << false << none << "X";
        QTest::newRow("unset, no X server") << QByteArray() << false << none << "X";
        QTest::newRow("unset, X answers") << QByteArray() << false << QStringList{"xcb"} << "";
        QTest::newRow("unset in a Wayland session without X")
            << QByteArray() << true << QStringList{"wayland"} << "";
        // With nothing set, a Wayland session brings in Wayland ahead of X, so both are named
        // here; outside such a session the same empty setting yields "X" alone.
        QTest::newRow("unset in a Wayland session, nothing answers")
            << QByteArray() << true << none << "Wayland, X";
        QTest::newRow("Wayland answers") << QByteArray("wayland") << true << QStringList{"wayland"} << "";
        QTest::newRow("Wayland with EGL, no compositor") << QByteArray("wayland-egl") << true << none << "Wayland";
        QTest::newRow("Wayland refused, X answers") << QByteArray("wayland;xcb") << true << QStringList{"xcb"} << "";
        QTest::newRow("neither of two") << QByteArray("wayland;xcb") << true << none << "Wayland, X";
        QTest::newRow("no display of its own") << QByteArray("offscreen") << false << none << "";
        // X fails here, but the list goes on to a platform that needs no display, so nothing
        // counts as missing.
        QTest::newRow("a list ending in one without") << QByteArray("xcb;offscreen") << false << none << "";
    }
    void missingDisplay()
    {
        QFETCH(QByteArray, setting);
        QFETCH(bool, waylandSession);
        QFETCH(QStringList, answering);
        QFETCH(QString, missing);
        QStringList asked;
        const auto probe = [&](const QByteArray &platform) {
            asked << QString::fromLatin1(platform);
            // Whatever is not "xcb" counts as Wayland, so "wayland-egl" is looked up as "wayland"
            // too.
            const bool x = platform == "xcb";
            return sys::DisplayAnswer{answering.contains(x ? "xcb" : "wayland"), x ? "X" : "Wayland"};
        };
        QCOMPARE(sys::missingDisplay(setting, waylandSession, probe), missing);
        // A needless question whose answer was then dropped would not show in the result, hence
        // the record in `asked`.
        QVERIFY(!asked.contains(QStringLiteral("offscreen")));
    }

    // The real probes: a Wayland socket that listens answers, a name with no
    // socket does not, and each names what it asked for.
    void probesTheWaylandSocket()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("WAYLAND_DISPLAY", "wayland-test");
        // Probed before the socket exists, so the same name gives first the refusal and then the
        // answer.
        const sys::DisplayAnswer absent = sys::probeDisplay("wayland");
        QVERIFY(!absent.answers);
        QCOMPARE(absent.name, QStringLiteral("Wayland «%1/wayland-test»").arg(runtime.path()));

        const QByteArray path = runtime.filePath(QStringLiteral("wayland-test")).toLocal8Bit();
        const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed, because the copy below brings no terminator with the path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        QCOMPARE(::bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
        // Binding only creates the socket file; connections are refused until it listens. No
        // accept is needed, as a connect completes from the backlog.
        QCOMPARE(::listen(listening, 1), 0);
        QVERIFY(sys::probeDisplay("wayland").answers);
        ::close(listening);
        qunsetenv("WAYLAND_DISPLAY");
    }

    void probesTheXServer()
    {
        qputenv("DISPLAY", ":9999");  // no server has that number
        const sys::DisplayAnswer answer = sys::probeDisplay("xcb");
        QVERIFY(!answer.answers);
        QCOMPARE(answer.name, QStringLiteral("X «:9999»"));
        qunsetenv("DISPLAY");
        // Without DISPLAY there is no value to quote, so the name says that the variable is not
        // set.
        QCOMPARE(sys::probeDisplay("xcb").name, QStringLiteral("X (DISPLAY не задан)"));
    }
};

QTEST_GUILESS_MAIN(TestDisplay)
#include "tst_display.moc"
