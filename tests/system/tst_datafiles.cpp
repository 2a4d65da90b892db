// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/datafiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Four places over temporary folders: the user's data folder, two system
// data folders, and the program's own folder.
class TestDataFiles final : public QObject {
    Q_OBJECT

    QTemporaryDir root;

    QString place(const QString &label) const { return root.filePath(label); }

    void makeIn(const QString &label, const QString &name, bool folder)
    {
        const QString path = label == QLatin1String("program") ? place(label) + QStringLiteral("/Data/") + name
                                                 : place(label) + QStringLiteral("/zorelan/") + name;
        if (folder) {
            QVERIFY(QDir().mkpath(path));
            return;
        }
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void init()
    {
        qputenv("XDG_DATA_HOME", place(QStringLiteral("home")).toLocal8Bit());
        const QString systemFolders = place(QStringLiteral("first")) + QLatin1Char(':') + place(QStringLiteral("second"));
        qputenv("XDG_DATA_DIRS", systemFolders.toLocal8Bit());
        for (const char *label : {"home", "first", "second", "program"})
            QDir(place(QString::fromLatin1(label))).removeRecursively();
    }

    void firstPlaceWins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("holding");
        QTest::addColumn<QString>("found");
        QTest::newRow("user's file over all") << "name.txt" << false
                                              << QStringList{"home", "first", "second", "program"} << "home";
        QTest::newRow("first data folder over the second") << "name.txt" << false
                                                           << QStringList{"second", "first", "program"} << "first";
        QTest::newRow("second data folder over the program") << "velmar.jpg" << false
                                                             << QStringList{"second", "program"} << "second";
        QTest::newRow("the program's own file last") << "velmar.jpg" << false << QStringList{"program"} << "program";
        QTest::newRow("a music folder") << "muz" << true << QStringList{"home", "program"} << "home";
        QTest::newRow("nowhere") << "name.txt" << false << QStringList{} << "";
    }
    void firstPlaceWins()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(QStringList, holding);
        QFETCH(QString, found);
        for (const QString &label : holding)
            makeIn(label, name, folder);
        const QString programPlace = place(QStringLiteral("program")) + QStringLiteral("/Data/") + name;
        const QString expected = found.isEmpty() ? QString()
                                 : found == QLatin1String("program") ? programPlace
                                                       : place(found) + QStringLiteral("/zorelan/") + name;
        QCOMPARE(sys::findDataFile(name, {programPlace}), expected);
    }

    // Something in a file's place that is no file to read is passed over
    // with one line naming it and the file taken instead; nothing there is
    // opened, so a FIFO cannot make the look-up wait. A missing file is no
    // news.
    void unreadablePlacesArePassedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");  // empty: passed over without a word
        QTest::addColumn<bool>("shipped");    // whether the program's own file is there
        QTest::newRow("a FIFO") << "fifo" << "это именованный канал" << true;
        QTest::newRow("a folder") << "folder" << "это каталог" << true;
        QTest::newRow("a device") << "device" << "это устройство" << true;
        QTest::newRow("a file that may not be read") << "unreadable" << "нет доступа" << true;
        QTest::newRow("a link to nowhere") << "dangling" << "" << true;
        QTest::newRow("nothing") << "missing" << "" << true;
        QTest::newRow("a FIFO and no file at all") << "fifo" << "это именованный канал" << false;
    }
    void unreadablePlacesArePassedOver()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(bool, shipped);
        const QString user = place(QStringLiteral("home")) + QStringLiteral("/zorelan/name.txt");
        const QByteArray native = QFile::encodeName(user);
        QVERIFY(QDir().mkpath(QFileInfo(user).path()));
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(user));
        } else if (kind == "device") {
            QCOMPARE(::symlink("/dev/null", native.constData()), 0);
        } else if (kind == "dangling") {
            QCOMPARE(::symlink("/nonexistent-zorelan", native.constData()), 0);
        } else if (kind == "unreadable") {
            if (::geteuid() == 0)
                QSKIP("root reads any file");
            makeIn(QStringLiteral("home"), QStringLiteral("name.txt"), false);
            QVERIFY(QFile::setPermissions(user, {}));
        }
        const QString programPlace = place(QStringLiteral("program")) + QStringLiteral("/Data/name.txt");
        if (shipped)
            makeIn(QStringLiteral("program"), QStringLiteral("name.txt"), false);
        const sys::FoundFile found = sys::firstReadableFile(sys::dataFilePlaces(QStringLiteral("name.txt"), {programPlace}));
        QCOMPARE(found.path, shipped ? programPlace : QString());
        const QStringList expected =
            reason.isEmpty() ? QStringList()
            : shipped        ? QStringList{QStringLiteral("%1 (%2) не годится, взят %3").arg(user, reason, programPlace)}
                             : QStringList{QStringLiteral("%1 (%2) не годится").arg(user, reason)};
        QCOMPARE(found.problems, expected);
    }

    // Without the variables the user's folder is ~/.local/share, and the
    // system's are /usr/local/share and /usr/share; the program's come after.
    void defaultFolders()
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
        const QStringList program{QStringLiteral("/opt/z/Data/name.txt"), QStringLiteral("./Data/name.txt")};
        const QStringList expected{QDir::homePath() + QStringLiteral("/.local/share/zorelan/name.txt"),
                                   QStringLiteral("/usr/local/share/zorelan/name.txt"),
                                   QStringLiteral("/usr/share/zorelan/name.txt")};
        QCOMPARE(sys::dataFilePlaces(QStringLiteral("name.txt"), program), expected + program);
    }
};

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"
