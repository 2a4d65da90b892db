// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/datalookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The user's data folder, the program's folder and the current directory,
// over temporary folders; the settings may name a file of their own.
class TestDataLookup final : public QObject {
    Q_OBJECT

    QTemporaryDir root;

    QString path(const QString &relative) const { return root.filePath(relative); }

    void make(const QString &relative)
    {
        const QString file = path(relative);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile(file).open(QIODevice::WriteOnly);
    }

private slots:
    void init()
    {
        for (const char *folder : {"user", "program", "current", "own"})
            QDir(path(QString::fromLatin1(folder))).removeRecursively();
        qputenv("XDG_DATA_HOME", path(QStringLiteral("user")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", path(QStringLiteral("none")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", path(QStringLiteral("cache")).toLocal8Bit());
    }

    void files_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<bool>("settingsNameTheirOwn");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("picture");
        QTest::newRow("the program's own") << QStringList{"program/Data/name.txt", "current/Data/velmar.jpg"} << false
                                           << "program/Data/name.txt" << "current/Data/velmar.jpg";
        QTest::newRow("the user's over the program's")
            << QStringList{"user/zorelan/name.txt", "user/zorelan/velmar.jpg", "program/Data/name.txt",
                           "current/Data/velmar.jpg"}
            << false << "user/zorelan/name.txt" << "user/zorelan/velmar.jpg";
        QTest::newRow("the settings' over the user's")
            << QStringList{"own/names.txt", "own/sea.png", "user/zorelan/name.txt", "user/zorelan/velmar.jpg"} << true
            << "own/names.txt" << "own/sea.png";
        QTest::newRow("the settings' missing: the user's")
            << QStringList{"user/zorelan/name.txt", "user/zorelan/velmar.jpg"} << true << "user/zorelan/name.txt"
            << "user/zorelan/velmar.jpg";
        // The places where a missing file is missing.
        QTest::newRow("none anywhere") << QStringList{} << true << "program/Data/name.txt" << "current/Data/velmar.jpg";
        QTest::newRow("the picture does not follow the program's folder")
            << QStringList{"program/Data/velmar.jpg"} << false << "program/Data/name.txt" << "current/Data/velmar.jpg";
    }
    void files()
    {
        QFETCH(QStringList, present);
        QFETCH(bool, settingsNameTheirOwn);
        QFETCH(QString, names);
        QFETCH(QString, picture);
        for (const QString &file : present)
            make(file);
        app::Settings settings;
        if (settingsNameTheirOwn) {
            settings.names = path(QStringLiteral("own/names.txt"));
            settings.picture = path(QStringLiteral("own/sea.png"));
        }
        const app::DataFiles files =
            app::findDataFiles(settings, path(QStringLiteral("program")), path(QStringLiteral("current")));
        QCOMPARE(files.nameDayFile, path(names));
        QCOMPARE(files.pictureFile, path(picture));
        // The decoded pictures are kept in the user's cache, whatever they are.
        QCOMPARE(files.keptPictures, path(QStringLiteral("cache/zorelan")));
    }

    // The current directory's music is named from there; a user's in full.
    void music_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("byWholePath");
        QTest::newRow("current directory's") << QStringList{"current/muz/velmar.mp3"} << "current" << false;
        QTest::newRow("user's") << QStringList{"current/muz/velmar.mp3", "user/zorelan/muz/velmar.mid"}
                                << "user/zorelan" << true;
        QTest::newRow("none") << QStringList{} << "current" << false;
    }
    void music()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, folder);
        QFETCH(bool, byWholePath);
        for (const QString &file : present)
            make(file);
        const app::DataFiles files =
            app::findDataFiles(app::Settings{}, path(QStringLiteral("program")), path(QStringLiteral("current")));
        QCOMPARE(files.musicFolder, path(folder));
        QCOMPARE(files.musicByWholePath, byWholePath);
    }
};

QTEST_GUILESS_MAIN(TestDataLookup)
#include "tst_datalookup.moc"
