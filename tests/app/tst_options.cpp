// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include <QTest>

Q_DECLARE_METATYPE(app::Mode)

class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("good");
        QTest::addColumn<app::Mode>("mode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("year");  // 0: none given
        using app::Mode;
        QTest::newRow("none: the calendar") << QStringList{} << true << Mode::Calendar << "" << 0;
        QTest::newRow("help") << QStringList{"--help"} << true << Mode::Help << "" << 0;
        QTest::newRow("version") << QStringList{"--version"} << true << Mode::Version << "" << 0;
        QTest::newRow("pdf, this year") << QStringList{"--pdf", "y.pdf"} << true << Mode::Pdf << "y.pdf" << 0;
        QTest::newRow("pdf 2028") << QStringList{"--pdf", "y.pdf", "2028"} << true << Mode::Pdf << "y.pdf" << 2028;
        QTest::newRow("png 1900") << QStringList{"--png", "s.png", "1900"} << true << Mode::Png << "s.png" << 1900;
        QTest::newRow("png 2499") << QStringList{"--png", "s.png", "2499"} << true << Mode::Png << "s.png" << 2499;
        QTest::newRow("a file named like a short option") << QStringList{"--pdf", "-y.pdf"} << true << Mode::Pdf
                                                           << "-y.pdf" << 0;
        QTest::newRow("unknown long option") << QStringList{"--screensaver"} << false << Mode::Calendar << "" << 0;
        QTest::newRow("unknown short option") << QStringList{"-h"} << false << Mode::Calendar << "" << 0;
        QTest::newRow("Qt's own options are not read") << QStringList{"-platform", "xcb"} << false << Mode::Calendar
                                                       << "" << 0;
        QTest::newRow("stray argument") << QStringList{"2028"} << false << Mode::Calendar << "" << 0;
        QTest::newRow("pdf without a file") << QStringList{"--pdf"} << false << Mode::Calendar << "" << 0;
        QTest::newRow("pdf followed by an option") << QStringList{"--pdf", "--help"} << false << Mode::Calendar << ""
                                                   << 0;
        QTest::newRow("year before 1900") << QStringList{"--pdf", "y.pdf", "1899"} << false << Mode::Calendar << ""
                                          << 0;
        QTest::newRow("year after 2499") << QStringList{"--png", "s.png", "2500"} << false << Mode::Calendar << ""
                                         << 0;
        QTest::newRow("year not a number") << QStringList{"--pdf", "y.pdf", "20x8"} << false << Mode::Calendar << ""
                                           << 0;
        // A year is plain digits: nothing around them, no sign, no leading zero.
        QTest::newRow("year with a plus") << QStringList{"--ics", "d.ics", "+2027"} << false << Mode::Calendar << ""
                                          << 0;
        QTest::newRow("year with spaces") << QStringList{"--ics", "d.ics", " 2027 "} << false << Mode::Calendar << ""
                                          << 0;
        QTest::newRow("year with a leading zero") << QStringList{"--pdf", "y.pdf", "02027"} << false << Mode::Calendar
                                                  << "" << 0;
        QTest::newRow("ics with a year") << QStringList{"--ics", "d.ics", "2027"} << true << Mode::Ics << "d.ics"
                                         << 2027;
        QTest::newRow("a second argument after the year") << QStringList{"--pdf", "y.pdf", "2028", "more"} << false
                                                          << Mode::Calendar << "" << 0;
        QTest::newRow("two modes") << QStringList{"--pdf", "y.pdf", "--png", "s.png"} << false << Mode::Calendar << ""
                                   << 0;
        QTest::newRow("version with help") << QStringList{"--version", "--help"} << false << Mode::Calendar << ""
                                           << 0;
        QTest::newRow("settings") << QStringList{"--settings"} << true << Mode::Settings << "" << 0;
        QTest::newRow("settings and a file") << QStringList{"--settings", "--png", "s.png"} << false << Mode::Calendar
                                             << "" << 0;
        QTest::newRow("help twice") << QStringList{"--help", "--help"} << false << Mode::Calendar << "" << 0;
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, good);
        QFETCH(app::Mode, mode);
        QFETCH(QString, file);
        QFETCH(int, year);
        const app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
        QCOMPARE(parsed.error.isEmpty(), good);
        QVERIFY(!parsed.error.contains(QLatin1Char('\n')));
        if (!good)
            return;
        QCOMPARE(parsed.line.mode, mode);
        QCOMPARE(parsed.line.file, file);
        QCOMPARE(parsed.line.year.value_or(0), year);
    }

    // Neither switch leaves the settings' choice; the last one given wins.
    void musicSwitches_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("music");  // -1: the settings decide
        QTest::newRow("neither") << QStringList{} << -1;
        QTest::newRow("--music") << QStringList{"--music"} << 1;
        QTest::newRow("--no-music") << QStringList{"--no-music"} << 0;
        QTest::newRow("--music, then --no-music") << QStringList{"--music", "--no-music"} << 0;
        QTest::newRow("--no-music, then --music") << QStringList{"--no-music", "--music"} << 1;
    }
    void musicSwitches()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, music);
        const app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
        QVERIFY(parsed.error.isEmpty());
        QCOMPARE(parsed.line.music.has_value() ? int(*parsed.line.music) : -1, music);
    }

    // MINUTES is a decimal number from 0.05 to 120, with a point or a comma;
    // without it the settings decide.
    void idleMinutes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<double>("minutes");  // 0: an error; -1: none given
        QTest::newRow("none given") << QStringList{"--idle"} << -1.0;
        QTest::newRow("the least") << QStringList{"--idle", "0.05"} << 0.05;
        QTest::newRow("the most") << QStringList{"--idle", "120"} << 120.0;
        QTest::newRow("whole minutes") << QStringList{"--idle", "7"} << 7.0;
        QTest::newRow("a comma") << QStringList{"--idle", "0,5"} << 0.5;
        QTest::newRow("with the music switch") << QStringList{"--idle", "3.5", "--no-music"} << 3.5;
        QTest::newRow("below the least") << QStringList{"--idle", "0.049"} << 0.0;
        QTest::newRow("zero") << QStringList{"--idle", "0"} << 0.0;
        QTest::newRow("past the most") << QStringList{"--idle", "120.01"} << 0.0;
        QTest::newRow("negative") << QStringList{"--idle", "-5"} << 0.0;
        QTest::newRow("an exponent") << QStringList{"--idle", "1e1"} << 0.0;
        QTest::newRow("spaces") << QStringList{"--idle", " 5"} << 0.0;
        QTest::newRow("a point with no fraction") << QStringList{"--idle", "5."} << 0.0;
        QTest::newRow("a fraction with no whole") << QStringList{"--idle", ".5"} << 0.0;
        QTest::newRow("two points") << QStringList{"--idle", "1.2.3"} << 0.0;
        QTest::newRow("a word") << QStringList{"--idle", "ten"} << 0.0;
        QTest::newRow("a stray argument") << QStringList{"--idle", "5", "6"} << 0.0;
        QTest::newRow("with another mode") << QStringList{"--idle", "--settings"} << 0.0;
    }
    void idleMinutes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(double, minutes);
        const app::ParsedCommandLine parsed = app::parseCommandLine(arguments);
        QCOMPARE(parsed.error.isEmpty(), minutes != 0);
        if (minutes == 0)
            return;
        QCOMPARE(parsed.line.mode, app::Mode::Idle);
        QCOMPARE(parsed.line.idleMinutes.value_or(-1), minutes);
    }

    // The errors name what was wrong.
    void errorsNameTheArgument()
    {
        QVERIFY(app::parseCommandLine({"--bogus"}).error.contains(QStringLiteral("--bogus")));
        QVERIFY(app::parseCommandLine({"--pdf", "y.pdf", "1899"}).error.contains(QStringLiteral("1899")));
        QVERIFY(app::parseCommandLine({"--pdf"}).error.contains(QStringLiteral("FILE")));
        QVERIFY(app::parseCommandLine({"--idle", "200"}).error.contains(QStringLiteral("200")));
    }

    // The help has one line for every option of the table, with what
    // follows it.
    void helpListsEveryOption()
    {
        const QStringList lines = app::helpText().split(QLatin1Char('\n'));
        for (const app::OptionDesign &option : app::Options) {
            const QString synopsis = QStringLiteral("%1 %2").arg(QLatin1String(option.name), QLatin1String(option.arguments)).trimmed();
            const auto line = std::find_if(lines.begin(), lines.end(), [&synopsis](const QString &text) {
                return text.trimmed().startsWith(synopsis + QLatin1Char(' '));
            });
            QVERIFY2(line != lines.end(), qPrintable(synopsis));
            QVERIFY(line->contains(QString::fromUtf8(option.help)));
        }
    }
};

QTEST_APPLESS_MAIN(TestOptions)
#include "tst_options.moc"
