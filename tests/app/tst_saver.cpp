// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/saver.h"

#include <QTest>

namespace {

struct RequestCase {
    QStringList arguments = {};
    QByteArray variable = {};  // XSCREENSAVER_WINDOW, empty when unset
    app::SaverRequest::Target target = app::SaverRequest::Target::None;
    quint32 window = 0;
    bool music = false;
    bool error = false;
};

} // namespace

Q_DECLARE_METATYPE(RequestCase)

class TestSaver : public QObject {
    Q_OBJECT
private slots:
    // The hosts' conventions: XScreenSaver passes the window in the variable
    // and `--root` on the command line (the variable then stands for the
    // root), its settings preview adds `--window-id ID`, older hosts spell the
    // options with one dash, xsecurelock and mate-screensaver set only the
    // variable. Ids come in hex with 0x or in decimal.
    void request_data()
    {
        using Target = app::SaverRequest::Target;
        QTest::addColumn<RequestCase>("row");
        QTest::newRow("nothing: the ordinary mode") << RequestCase{};
        QTest::newRow("an empty variable counts as unset") << RequestCase{.variable = ""};
        QTest::newRow("--music alone stays ordinary") << RequestCase{.arguments = {"--music"}, .music = true};
        QTest::newRow("--root") << RequestCase{.arguments = {"--root"}, .target = Target::Root};
        QTest::newRow("-root") << RequestCase{.arguments = {"-root"}, .target = Target::Root};
        QTest::newRow("variable in hex") << RequestCase{.variable = "0x1200005", .target = Target::Window,
                                                        .window = 0x1200005};
        QTest::newRow("variable in upper-case hex")
            << RequestCase{.variable = "0X1A0000F", .target = Target::Window, .window = 0x1a0000f};
        QTest::newRow("variable in decimal") << RequestCase{.variable = "18874373", .target = Target::Window,
                                                            .window = 18874373};
        QTest::newRow("--root with the variable draws into the variable's window")
            << RequestCase{.arguments = {"--root"}, .variable = "0x400001", .target = Target::Window,
                           .window = 0x400001};
        QTest::newRow("--window-id in hex") << RequestCase{.arguments = {"--window-id", "0x2a"},
                                                           .target = Target::Window, .window = 42};
        QTest::newRow("-window-id in decimal") << RequestCase{.arguments = {"-window-id", "42"},
                                                              .target = Target::Window, .window = 42};
        QTest::newRow("--window-id wins over the variable and --root")
            << RequestCase{.arguments = {"--root", "--window-id", "0x600003"}, .variable = "0x400001",
                           .target = Target::Window, .window = 0x600003};
        QTest::newRow("the last --window-id counts")
            << RequestCase{.arguments = {"--window-id", "5", "--window-id", "6"}, .target = Target::Window,
                           .window = 6};
        QTest::newRow("--music in saver mode") << RequestCase{.arguments = {"--root", "--music"},
                                                              .target = Target::Root, .music = true};
        QTest::newRow("the largest X id") << RequestCase{.arguments = {"--window-id", "0x1fffffff"},
                                                         .target = Target::Window, .window = 0x1fffffff};

        QTest::newRow("--window-id without an id") << RequestCase{.arguments = {"--window-id"}, .error = true};
        QTest::newRow("-window-id without an id") << RequestCase{.arguments = {"--root", "-window-id"},
                                                                 .error = true};
        QTest::newRow("window id 0") << RequestCase{.arguments = {"--window-id", "0"}, .error = true};
        QTest::newRow("window id 0x0") << RequestCase{.arguments = {"--window-id", "0x0"}, .error = true};
        QTest::newRow("window id past 29 bits") << RequestCase{.arguments = {"--window-id", "0x20000000"},
                                                               .error = true};
        QTest::newRow("window id past 64 bits")
            << RequestCase{.arguments = {"--window-id", "99999999999999999999999"}, .error = true};
        QTest::newRow("window id with a sign") << RequestCase{.arguments = {"--window-id", "+42"}, .error = true};
        QTest::newRow("window id with a space") << RequestCase{.arguments = {"--window-id", " 42"}, .error = true};
        QTest::newRow("window id with a tail") << RequestCase{.arguments = {"--window-id", "42x"}, .error = true};
        QTest::newRow("window id with a leading zero") << RequestCase{.arguments = {"--window-id", "042"},
                                                                      .error = true};
        QTest::newRow("bare 0x") << RequestCase{.arguments = {"--window-id", "0x"}, .error = true};
        QTest::newRow("hex digits without 0x") << RequestCase{.arguments = {"--window-id", "1a"}, .error = true};
        QTest::newRow("non-ASCII digits") << RequestCase{.arguments = {"--window-id", "٤٢"}, .error = true};
        QTest::newRow("--window-id followed by an option") << RequestCase{.arguments = {"--window-id", "--root"},
                                                                          .error = true};
        QTest::newRow("an option no host passes") << RequestCase{.arguments = {"--root", "--fps"}, .error = true};
        QTest::newRow("a variable that is no id") << RequestCase{.variable = "window", .error = true};
        QTest::newRow("a bad variable under a good --window-id")
            << RequestCase{.arguments = {"--window-id", "7"}, .variable = "window", .target = Target::Window,
                           .window = 7};
    }

    void request()
    {
        QFETCH(RequestCase, row);
        const app::ParsedCommandLine parsed = app::parseCommandLine(row.arguments);
        const app::SaverRequest request = app::saverRequest(parsed.line, row.variable);
        const QString error = parsed.error.isEmpty() ? request.error : parsed.error;
        QCOMPARE(!error.isEmpty(), row.error);
        if (row.error) {
            QVERIFY(!error.contains(QLatin1Char('\n')));
            return;
        }
        QCOMPARE(request.target, row.target);
        QCOMPARE(request.saver(), row.target != app::SaverRequest::Target::None);
        QCOMPARE(request.window, row.window);
        QCOMPARE(request.music, row.music);
    }
};

QTEST_GUILESS_MAIN(TestSaver)
#include "tst_saver.moc"
