// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/savefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Writes of more than `bytes` fail as on a full disk, while it lives: the
// size limit of the process, with the signal that would end it ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        const struct rlimit limit = {bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signalBefore_);
    }

private:
    struct rlimit before_ {};
    void (*signalBefore_)(int) = nullptr;
};

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void writesWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("year.pdf"));
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(sys::saveWhole(path, [](QIODevice &out) { return out.write("new content") == 11; }));
        QCOMPARE(contentOf(path), QByteArray("new content"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("year.pdf")});
    }

    // Whatever fails, the name keeps what it had (or stays free), and no
    // other file is left in the folder.
    void failureLeavesTheNameAlone_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the writer gives up") << "gives up";
        QTest::newRow("the disk fills up") << "fills up";
        QTest::newRow("the name is a folder") << "folder";
        QTest::newRow("a read-only folder") << "read-only";
    }
    void failureLeavesTheNameAlone()
    {
        QFETCH(QString, how);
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
        } else if (how == QLatin1String("folder")) {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("year.pdf")));
        } else {
            if (::geteuid() == 0)
                QSKIP("a read-only folder is writable by root");
            QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QByteArray content = contentOf(path);
        QVERIFY(!sys::saveWhole(path, write));
        limit.reset();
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
        QVERIFY(!sys::saveWhole(path, [](QIODevice &out) { return out.write("x") == 1; }));
        QCOMPARE(QFileInfo::exists(path), existed);
        if (existed)
            QVERIFY(!QFileInfo(path).isFile());
    }
};

QTEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
