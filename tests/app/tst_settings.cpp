// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

    // A new file each time: QSettings keeps what it read of a path, and a
    // file of the same size from the same second looks unchanged to it.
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
        QTest::newRow("picture with a comma, bare") << QByteArray("picture=/p/a,b.jpg\n") << Settings{} << 1;
        QTest::newRow("picture relative") << QByteArray("picture=sea.jpg\n") << Settings{} << 1;
        QTest::newRow("names") << QByteArray("names=/srv/имена.txt\n")
                               << with([](Settings &s) { s.names = QStringLiteral("/srv/имена.txt"); }) << 0;
        QTest::newRow("names relative") << QByteArray("names=../name.txt\n") << Settings{} << 1;
        QTest::newRow("primary monitor") << QByteArray("monitors=primary\n")
                                         << with([](Settings &s) { s.monitors = MonitorChoice::Primary; }) << 0;
        QTest::newRow("all monitors") << QByteArray("monitors=all\n") << Settings{} << 0;
        QTest::newRow("monitors: second") << QByteArray("monitors=second\n") << Settings{} << 1;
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
        const bool written = app::writeSettings(path, with([](Settings &s) { s.volume = 90; }));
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
