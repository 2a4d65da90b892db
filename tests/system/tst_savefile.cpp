// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/savefile.h"

#include "system/failure.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a regular file holds; nothing for anything else, which is not opened.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void writesWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("year.pdf"));
        QVERIFY(writeBytes(path, "old"));
        const sys::SaveResult saved = sys::saveWhole(path, [](QIODevice &out) { return out.write("new content") == 11; });
        QVERIFY(saved);
        QVERIFY(saved.reason.isEmpty());
        QCOMPARE(contentOf(path), QByteArray("new content"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("year.pdf")});
    }

    // Whatever fails, the name keeps what it had (or stays free), no other
    // file is left in the folder, and the failure says why.
    void failureLeavesTheNameAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        const QString tooLarge = sys::failureReason(EFBIG);
        QTest::newRow("the writer gives up") << "gives up" << "не удалось составить содержимое";
        QTest::newRow("the disk fills up") << "fills up" << tooLarge;
        // 80 bytes fit a buffer: only the last flush meets the full disk.
        QTest::newRow("the disk fills up at the last flush") << "fills at the end" << tooLarge;
        QTest::newRow("a writer that does not look at its writes") << "does not look" << tooLarge;
        QTest::newRow("the name is a folder") << "folder" << "это каталог";
        QTest::newRow("the name is a FIFO") << "fifo" << "это именованный канал";
        QTest::newRow("a read-only folder") << "read-only" << sys::failureReason(EACCES);
    }
    void failureLeavesTheNameAlone()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("year.pdf"));
        const QByteArray large(64 * 1024, 'x');
        std::function<bool(QIODevice &)> write = [&large](QIODevice &out) { return out.write(large) == large.size(); };
        std::optional<FileSizeLimit> limit;
        if (how == QLatin1String("gives up")) {
            QVERIFY(writeBytes(path, "old"));
            write = [](QIODevice &out) { return out.write("half") < 0; };
        } else if (how == QLatin1String("fills up")) {
            QVERIFY(writeBytes(path, "old"));
            limit.emplace(16 * 1024);
        } else if (how == QLatin1String("fills at the end")) {
            QVERIFY(writeBytes(path, "old settings"));
            write = [](QIODevice &out) { return out.write(QByteArray(80, 's')) == 80; };
            limit.emplace(40);
        } else if (how == QLatin1String("does not look")) {
            QVERIFY(writeBytes(path, "old"));
            write = [&large](QIODevice &out) {
                out.write(large);
                return true;
            };
            limit.emplace(16 * 1024);
        } else if (how == QLatin1String("folder")) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("year.pdf")));
        } else if (how == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            if (::geteuid() == 0)
                QSKIP("a read-only folder is writable by root");
            QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QByteArray content = contentOf(path);
        const sys::SaveResult saved = sys::saveWhole(path, write);
        limit.reset();
        QVERIFY(!saved);
        QCOMPARE(saved.reason, reason);
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(contentOf(path), content);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // Names that stand for no file of the writer's own are refused, for root
    // too, and stay what they are.
    void unwritablePlaces_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a device that is always full") << "/dev/full";
        QTest::newRow("a folder where no file can be made") << "/proc/zorelan-year.pdf";
        QTest::newRow("a folder that is not there") << "/nonexistent-zorelan/year.pdf";
    }
    void unwritablePlaces()
    {
        QFETCH(QString, path);
        const bool existed = QFileInfo::exists(path);
        const sys::SaveResult saved = sys::saveWhole(path, [](QIODevice &out) { return out.write("x") == 1; });
        QVERIFY(!saved);
        QVERIFY(!saved.reason.isEmpty());
        QCOMPARE(QFileInfo::exists(path), existed);
        if (existed)
            QVERIFY(!QFileInfo(path).isFile());
    }

    // A link is followed only when it is the writer's own. Another user's
    // link in a shared folder (sticky, writable by all) is refused, and the
    // file it points at keeps its content.
    void links_data()
    {
        QTest::addColumn<bool>("ownLink");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("the writer's own link") << true << true;
        QTest::newRow("the writer's own link to a free name") << true << false;
        QTest::newRow("another user's link") << false << true;
        QTest::newRow("another user's link to a free name") << false << false;
    }
    void links()
    {
        QFETCH(bool, ownLink);
        QFETCH(bool, targetExists);
        if (!ownLink && ::geteuid() != 0)
            QSKIP("only root can make a link that another user owns");
        QTemporaryDir shared;
        QTemporaryDir own;
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const QString target = own.filePath(QStringLiteral("mine.pdf"));
        if (targetExists)
            QVERIFY(writeBytes(target, "mine"));
        const QString link = shared.filePath(QStringLiteral("link.pdf"));
        QVERIFY(QFile::link(target, link));
        if (!ownLink)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        const sys::SaveResult saved = sys::saveWhole(link, [](QIODevice &out) { return out.write("year") == 4; });
        QCOMPARE(bool(saved), ownLink);
        QCOMPARE(QFileInfo(link).isSymLink(), true);
        if (ownLink) {
            QCOMPARE(contentOf(target), QByteArray("year"));
        } else {
            QCOMPARE(saved.reason, QStringLiteral("это символическая ссылка другого пользователя"));
            QCOMPARE(QFileInfo::exists(target), targetExists);
            if (targetExists)
                QCOMPARE(contentOf(target), QByteArray("mine"));
        }
        QCOMPARE(QDir(shared.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("link.pdf")});
    }

    // A file written again keeps who may read it.
    void keepsTheMode()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("zorelan.conf"));
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QVERIFY(sys::saveWhole(path, [](QIODevice &out) { return out.write("new") == 3; }));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0640u);
    }
};

QTEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
