// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Root plays the other user.
constexpr uid_t OtherUser = 65534;

enum class Place { None, Safe, OtherOwner, OpenToOthers, LinkToSafe, File };

} // namespace

Q_DECLARE_METATYPE(Place)

namespace {

// Puts at `path` what the row asks for; false where this user cannot.
bool make(const QString &path, Place place)
{
    const QByteArray native = QFile::encodeName(path);
    switch (place) {
    case Place::None:
        return true;
    case Place::Safe:
        return ::mkdir(native.constData(), 0700) == 0;
    case Place::OtherOwner:
        return ::geteuid() == 0 && ::mkdir(native.constData(), 0700) == 0 && ::chown(native.constData(), OtherUser, OtherUser) == 0;
    case Place::OpenToOthers:
        return ::mkdir(native.constData(), 0700) == 0 && ::chmod(native.constData(), 0777) == 0;
    case Place::LinkToSafe:
        return ::mkdir((native + ".real").constData(), 0700) == 0 && ::symlink((native + ".real").constData(), native.constData()) == 0;
    case Place::File:
        return QFile(path).open(QIODevice::WriteOnly);
    }
    return false;
}

} // namespace

class TestRuntimeFolder : public QObject {
    Q_OBJECT
private slots:
    // The lock and the socket go where no other user can reach them: the
    // session's folder when it is safe, else a folder of the program's own in
    // the shared temporary folder, and none where another user took its name.
    void choice_data()
    {
        QTest::addColumn<Place>("xdg");
        QTest::addColumn<Place>("own");
        QTest::addColumn<QString>("chosen");  // "xdg", "own" or "none"
        QTest::addColumn<bool>("problem");
        QTest::newRow("no session folder: one is made") << Place::None << Place::None << "own" << false;
        QTest::newRow("no session folder: the one made before") << Place::None << Place::Safe << "own" << false;
        QTest::newRow("the session's folder") << Place::Safe << Place::None << "xdg" << false;
        QTest::newRow("the session's folder through a link") << Place::LinkToSafe << Place::None << "xdg" << false;
        QTest::newRow("a session folder of another user") << Place::OtherOwner << Place::None << "own" << true;
        QTest::newRow("a session folder open to others") << Place::OpenToOthers << Place::None << "own" << true;
        QTest::newRow("a file for the session folder") << Place::File << Place::None << "own" << true;
        QTest::newRow("another user made the folder") << Place::None << Place::OtherOwner << "none" << true;
        QTest::newRow("the folder is open to others") << Place::None << Place::OpenToOthers << "none" << true;
        QTest::newRow("the folder is a link") << Place::None << Place::LinkToSafe << "none" << true;
        QTest::newRow("a file in the folder's place") << Place::None << Place::File << "none" << true;
        QTest::newRow("no safe folder anywhere") << Place::OtherOwner << Place::OtherOwner << "none" << true;
    }
    void choice()
    {
        QFETCH(Place, xdg);
        QFETCH(Place, own);
        QFETCH(QString, chosen);
        QFETCH(bool, problem);
        QTemporaryDir temp;
        QVERIFY(::chmod(QFile::encodeName(temp.path()).constData(), 01777) == 0);
        const uid_t user = ::geteuid();
        const QString xdgPath = xdg == Place::None ? QString() : temp.filePath(QStringLiteral("session"));
        const QString ownPath = temp.filePath(QStringLiteral("zorelan-%1").arg(user));
        if (!make(xdgPath, xdg) || !make(ownPath, own))
            QSKIP("only root can make a folder that another user owns");

        const sys::RuntimeFolder folder = sys::runtimeFolder(xdgPath, temp.path(), user);
        QCOMPARE(folder.path, chosen == "xdg" ? xdgPath : chosen == "own" ? ownPath : QString());
        QCOMPARE(folder.problem.isEmpty(), !problem);
        QVERIFY(!folder.problem.contains(u'\n'));
        if (chosen == "own") {
            struct stat info {};
            QCOMPARE(::lstat(QFile::encodeName(ownPath).constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(info.st_mode & 07777, 0700u);
            QCOMPARE(info.st_uid, user);
        }
        if (problem && chosen != "xdg" && xdg != Place::None)
            QVERIFY(folder.problem.contains(xdgPath));
        if (chosen == "none")
            QVERIFY(folder.problem.contains(ownPath));
    }

    // A folder made under a strict umask still lets its user in.
    void madeWhateverTheUmask()
    {
        QTemporaryDir temp;
        const mode_t before = ::umask(0777);
        const sys::RuntimeFolder folder = sys::runtimeFolder({}, temp.path(), ::geteuid());
        ::umask(before);
        QVERIFY2(!folder.path.isEmpty(), qPrintable(folder.problem));
        QVERIFY(QFileInfo(folder.path).isWritable());
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
