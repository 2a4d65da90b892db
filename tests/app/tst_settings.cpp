// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using app::MonitorChoice;
using app::Settings;

Q_DECLARE_METATYPE(Settings)

namespace {

Settings with(const std::function<void(Settings &)> &change)
{
    Settings settings;
    change(settings);
    return settings;
}

} // namespace

class TestSettings final : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    int files_ = 0;

    QString fileWith(const QByteArray &text)
    {
        const QString path = folder.filePath(QStringLiteral("zorelan%1.conf").arg(++files_));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            qFatal("cannot write the fixture");
        return path;
    }

private slots:
    void missingFileGivesDefaults()
    {
        const app::ReadSettings read = app::readSettings(folder.filePath(QStringLiteral("none.conf")));
        QCOMPARE(read.settings, Settings{});
        QVERIFY(read.problems.isEmpty());
        QVERIFY(Settings{}.music);
        QCOMPARE(Settings{}.volume, 100);
        QCOMPARE(Settings{}.monitors, MonitorChoice::All);
        QVERIFY(Settings{}.fasts);
    }

    // Each key alone, each bad value: a bad one leaves the default and says so once.
    void keys_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Settings>("expected");
        QTest::addColumn<int>("problems");
        QTest::newRow("music off") << QByteArray("music=false\n") << with([](Settings &s) { s.music = false; }) << 0;
        QTest::newRow("music on") << QByteArray("[General]\nmusic=true\n") << Settings{} << 0;
        QTest::newRow("music: yes") << QByteArray("music=yes\n") << Settings{} << 1;
        QTest::newRow("music: 0") << QByteArray("music=0\n") << Settings{} << 1;
        QTest::newRow("volume 0") << QByteArray("volume=0\n") << with([](Settings &s) { s.volume = 0; }) << 0;
        QTest::newRow("volume 55") << QByteArray("volume=55\n") << with([](Settings &s) { s.volume = 55; }) << 0;
        QTest::newRow("volume 100") << QByteArray("volume=100\n") << Settings{} << 0;
        QTest::newRow("volume 101") << QByteArray("volume=101\n") << Settings{} << 1;
        QTest::newRow("volume -1") << QByteArray("volume=-1\n") << Settings{} << 1;
        QTest::newRow("volume 5.5") << QByteArray("volume=5.5\n") << Settings{} << 1;
        QTest::newRow("volume empty") << QByteArray("volume=\n") << Settings{} << 1;
        QTest::newRow("volume huge") << QByteArray("volume=0000000000000000000050\n") << Settings{} << 1;
        QTest::newRow("picture") << QByteArray("picture=/home/u/sea.jpg\n")
                                 << with([](Settings &s) { s.picture = QStringLiteral("/home/u/sea.jpg"); }) << 0;
        QTest::newRow("picture with a comma, quoted") << QByteArray("picture=\"/p/a,b.jpg\"\n")
                                                      << with([](Settings &s) { s.picture = QStringLiteral("/p/a,b.jpg"); })
                                                      << 0;
        QTest::newRow("picture with a comma, bare") << QByteArray("picture=/p/a,b.jpg\n")
                                                    << with([](Settings &s) { s.picture = QStringLiteral("/p/a,b.jpg"); })
                                                    << 0;
        QTest::newRow("picture relative") << QByteArray("picture=sea.jpg\n") << Settings{} << 1;
        QTest::newRow("names") << QByteArray("names=/srv/имена.txt\n")
                               << with([](Settings &s) { s.names = QStringLiteral("/srv/имена.txt"); }) << 0;
        QTest::newRow("names relative") << QByteArray("names=../name.txt\n") << Settings{} << 1;
        QTest::newRow("primary monitor") << QByteArray("monitors=primary\n")
                                         << with([](Settings &s) { s.monitors = MonitorChoice::Primary; }) << 0;
        QTest::newRow("all monitors") << QByteArray("monitors=all\n") << Settings{} << 0;
        QTest::newRow("monitors: second") << QByteArray("monitors=second\n") << Settings{} << 1;
        QTest::newRow("fasts off") << QByteArray("fasts=false\n") << with([](Settings &s) { s.fasts = false; }) << 0;
        QTest::newRow("fasts on") << QByteArray("fasts=true\n") << Settings{} << 0;
        QTest::newRow("fasts: no") << QByteArray("fasts=no\n") << Settings{} << 1;
        QTest::newRow("idle after 0.05 minutes") << QByteArray("idleminutes=0.05\n")
                                                 << with([](Settings &s) { s.idleMinutes = 0.05; }) << 0;
        QTest::newRow("idle after 120 minutes") << QByteArray("idleminutes=120\n")
                                                << with([](Settings &s) { s.idleMinutes = 120; }) << 0;
        QTest::newRow("idle after 0 minutes") << QByteArray("idleminutes=0\n") << Settings{} << 1;
        QTest::newRow("idle after 121 minutes") << QByteArray("idleminutes=121\n") << Settings{} << 1;
        QTest::newRow("idle minutes, an exponent") << QByteArray("idleminutes=1e1\n") << Settings{} << 1;
        QTest::newRow("idle music on") << QByteArray("idlemusic=true\n") << with([](Settings &s) { s.idleMusic = true; })
                                       << 0;
        QTest::newRow("idle music: 1") << QByteArray("idlemusic=1\n") << Settings{} << 1;
        QTest::newRow("volume, a sign") << QByteArray("volume=+50\n") << Settings{} << 1;
        QTest::newRow("volume, a leading zero") << QByteArray("volume=050\n") << Settings{} << 1;
        QTest::newRow("volume, a quoted space") << QByteArray("volume=\" 50\"\n") << Settings{} << 1;
        QTest::newRow("spaces around key and value") << QByteArray("  volume =  50  \n")
                                                     << with([](Settings &s) { s.volume = 50; }) << 0;
        QTest::newRow("CR LF line ends") << QByteArray("[General]\r\nvolume=50\r\nmusic=false\r\n")
                                         << with([](Settings &s) {
                                                s.volume = 50;
                                                s.music = false;
                                            })
                                         << 0;
        QTest::newRow("comment lines") << QByteArray("; written by hand\n;volume=3\nvolume=7 ; quiet\n")
                                       << with([](Settings &s) { s.volume = 7; }) << 0;
        QTest::newRow("quoted semicolon and spaces") << QByteArray("picture=\"/p/ a;b \"\n")
                                                     << with([](Settings &s) { s.picture = QStringLiteral("/p/ a;b "); })
                                                     << 0;
        QTest::newRow("escapes") << QByteArray("names=\"/p/\\\"q\\\"\\\\r\\t.txt\"\n")
                                 << with([](Settings &s) { s.names = QStringLiteral("/p/\"q\"\\r\t.txt"); }) << 0;
        QTest::newRow("unclosed quote") << QByteArray("picture=\"/p/a.jpg\n") << Settings{} << 1;
        QTest::newRow("unknown escape") << QByteArray("picture=\"/p/\\q.jpg\"\n") << Settings{} << 1;
        QTest::newRow("no equals sign") << QByteArray("music\nvolume=5\n") << with([](Settings &s) { s.volume = 5; })
                                        << 1;
        QTest::newRow("empty file") << QByteArray() << Settings{} << 0;
        QTest::newRow("later line wins") << QByteArray("volume=5\nvolume=6\n") << with([](Settings &s) { s.volume = 6; })
                                         << 0;
        // A serialized Qt value is plain text like any other: never decoded.
        QTest::newRow("a variant value") << QByteArray("volume=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x32)\n") << Settings{} << 1;
        QTest::newRow("a variant picture") << QByteArray("picture=@Variant(\\0\\0\\0\\x45\\x89PNG)\n") << Settings{} << 1;
        QTest::newRow("nested variant lists") << QByteArray("picture=" + QByteArray("@Variant(\\0\\0\\0\\t").repeated(2000)
                                                            + "\n")
                                              << Settings{} << 1;
        QTest::newRow("unknown key") << QByteArray("colour=red\n") << Settings{} << 1;
        QTest::newRow("key in another section") << QByteArray("[Window]\nmusic=false\n") << Settings{} << 1;
        QTest::newRow("good beside bad") << QByteArray("music=false\nvolume=high\nsize=3\nmonitors=primary\n")
                                         << with([](Settings &s) {
                                                s.music = false;
                                                s.monitors = MonitorChoice::Primary;
                                            })
                                         << 2;
    }
    void keys()
    {
        QFETCH(QByteArray, text);
        QFETCH(Settings, expected);
        QFETCH(int, problems);
        const app::ReadSettings read = app::readSettings(fileWith(text));
        QCOMPARE(read.settings, expected);
        QCOMPARE(read.problems.size(), problems);
    }

    // A message shows a key or value as the file has it, and only escaped: no
    // control character can end the line or steer the terminal.
    void problemsShowTheText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("escape in a key") << QByteArray("\x1b[2J\rzorelan: fake=1\n") << QStringLiteral("«\\e[2J\\rzorelan: fake»");
        QTest::newRow("escape in a value") << QByteArray("monitors=\x1b]0;t\x07\n") << QStringLiteral("«\\e]0»");
        QTest::newRow("escaped newline in a value") << QByteArray("monitors=\"a\\nzorelan: fake\"\n")
                                                    << QStringLiteral("«a\\nzorelan: fake»");
        QTest::newRow("a variant value") << QByteArray("volume=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x32)\n")
                                         << QStringLiteral("volume=«@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x32)»");
        QTest::newRow("C1 control in a line") << QByteArray("\xc2\x9b" "2J\n") << QStringLiteral("«\\x9b2J»");
    }
    void problemsShowTheText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        const QStringList problems = app::parseSettings(text, QStringLiteral("/c/zorelan.conf")).problems;
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].contains(shown), qPrintable(problems[0]));
        for (const QChar c : problems[0])
            QVERIFY2(c.category() != QChar::Other_Control, qPrintable(problems[0]));
    }

    // What stands at the file's place and is no readable regular file of a
    // reasonable size is not waited on: the defaults and one line naming it.
    void noSettingsFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo" << "не обычный файл";
        QTest::newRow("folder") << "folder" << "это каталог";
        QTest::newRow("device") << "device" << "не обычный файл";
        QTest::newRow("too large") << "large" << "файл больше 64 КБ";
        QTest::newRow("unreadable") << "unreadable" << "нет доступа";
    }
    void noSettingsFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString path = folder.filePath(kind + QStringLiteral(".conf"));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("device"))
            path = QStringLiteral("/dev/zero");
        else if (kind == QLatin1String("large"))
            path = fileWith("volume=5\n" + QByteArray(64 * 1024, ';'));
        else if (kind == QLatin1String("unreadable")) {
            if (geteuid() == 0)
                QSKIP("root reads any file");
            path = fileWith("volume=5\n");
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        const app::ReadSettings read = app::readSettings(path);
        QCOMPARE(read.settings, Settings{});
        QCOMPARE(read.problems, QStringList{path + QStringLiteral(": ") + reason + QStringLiteral(", настройки по умолчанию")});
    }

    // What is written reads back the same, awkward paths included.
    void writtenReadsBack()
    {
        const QString path = folder.filePath(QStringLiteral("new/zorelan/zorelan.conf"));
        const Settings written = with([](Settings &s) {
            s.music = false;
            s.volume = 35;
            s.picture = QStringLiteral("/home/u/Картинки/a, \"b\"; c\\d #e=f.jpg");
            s.names = QStringLiteral("/tmp/tab\there.txt");
            s.monitors = MonitorChoice::Primary;
            s.fasts = false;
            s.idleMinutes = 2.75;
            s.idleMusic = true;
        });
        QVERIFY(app::writeSettings(path, written));
        const app::ReadSettings read = app::readSettings(path);
        QCOMPARE(read.settings, written);
        QVERIFY(read.problems.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\nmusic=false\n"));
    }

    // A folder the user cannot write to: false, and the old file stays whole.
    void unwritableFolder()
    {
        if (geteuid() == 0)
            QSKIP("root writes into any folder");
        const QString locked = folder.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        const QString path = locked + QStringLiteral("/zorelan.conf");
        QVERIFY(app::writeSettings(path, with([](Settings &s) { s.volume = 10; })));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const bool written = bool(app::writeSettings(path, with([](Settings &s) { s.volume = 90; })));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!written);
        QCOMPARE(app::readSettings(path).settings.volume, 10);
        QCOMPARE(QDir(locked).entryList(QDir::Files), QStringList{QStringLiteral("zorelan.conf")});
    }

    // Places no one can write to, root included.
    void unwritablePath()
    {
        const QString blocker = fileWith("x");
        QVERIFY(!app::writeSettings(blocker + QStringLiteral("/zorelan/zorelan.conf"), Settings{}));
        QVERIFY(!app::writeSettings(QStringLiteral("/proc/zorelan.conf"), Settings{}));
    }

    // A control character has no escape that reads back: nothing is written.
    void pathWithAControlCharacter()
    {
        const QString path = folder.filePath(QStringLiteral("control.conf"));
        QVERIFY(!app::writeSettings(path, with([](Settings &s) { s.picture = QStringLiteral("/a\x01.jpg"); })));
        QVERIFY(!QFile::exists(path));
    }

    void fileUnderTheConfigFolder()
    {
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        QCOMPARE(app::settingsFilePath(), folder.filePath(QStringLiteral("config/zorelan/zorelan.conf")));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
