// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/instance.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

class TestInstance : public QObject {
    Q_OBJECT
private:
    // Starts a holder of the lock and waits for its answer, a bounded time:
    // a lock that blocks its reader fails the test instead of hanging it.
    static QByteArray startHolder(QProcess &holder, const QString &lockPath, QString *problem = nullptr)
    {
        holder.start(QStringLiteral(INSTANCE_HOLDER), {lockPath});
        if (!holder.waitForStarted())
            return {};
        QDeadlineTimer deadline(10000);
        while (!holder.canReadLine() || holder.peek(4096).count('\n') < 2) {
            if (deadline.hasExpired() || !holder.waitForReadyRead(int(deadline.remainingTime())))
                return {};
        }
        const QByteArray answer = holder.readLine().trimmed();
        if (problem)
            *problem = QString::fromLocal8Bit(holder.readLine().trimmed());
        return answer;
    }

private slots:
    void secondInstanceIsRefused()
    {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QStringLiteral("zorelan.lock"));
        QProcess first;
        QCOMPARE(startHolder(first, lockPath), QByteArray("held"));
        sys::SingleInstance second(lockPath);
        QCOMPARE(second.acquire(), sys::SingleInstance::Result::AnotherRuns);
        QVERIFY(second.problem().isEmpty());
        first.kill();
        first.waitForFinished();
    }

    void killedInstanceDoesNotBlock()
    {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QStringLiteral("zorelan.lock"));
        QProcess crashed;
        QCOMPARE(startHolder(crashed, lockPath), QByteArray("held"));
        const qint64 owner = crashed.processId();
        ::kill(pid_t(owner), SIGKILL);
        QVERIFY(crashed.waitForFinished());
        QVERIFY(QFile::exists(lockPath));  // the dead owner left its lock behind
        sys::SingleInstance next(lockPath);
        QCOMPARE(next.acquire(), sys::SingleInstance::Result::Only);
        QCOMPARE(next.problem(), QStringLiteral("устаревшая блокировка %1 заменена (её процесса %2 уже нет)")
                                     .arg(lockPath)
                                     .arg(owner));
    }

    // Whatever a lock that no one holds has become, it is looked at once,
    // never opened where that could wait, and replaced with one line.
    void staleLock_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << "empty" << "она пуста";
        QTest::newRow("garbage") << "garbage" << "в ней не номер процесса";
        QTest::newRow("a number and nothing else") << "number" << "её процесса 2147483646 уже нет";
        QTest::newRow("a link to itself") << "loop" << "это символическая ссылка";
        QTest::newRow("a link to nowhere") << "dangling" << "это символическая ссылка";
        QTest::newRow("a FIFO") << "fifo" << "это именованный канал";
        QTest::newRow("a device") << "device" << "это устройство";
        QTest::newRow("unreadable") << "unreadable" << "нет доступа";
    }
    void staleLock()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QStringLiteral("zorelan.lock"));
        const QByteArray native = QFile::encodeName(lockPath);
        const auto write = [&lockPath](const QByteArray &content) {
            QFile file(lockPath);
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
        };
        if (kind == "empty") {
            QVERIFY(write({}));
        } else if (kind == "garbage") {
            QVERIFY(write(QByteArray("\x01\xff lock?\n", 10)));
        } else if (kind == "number") {
            QVERIFY(write("2147483646"));
        } else if (kind == "loop") {
            QCOMPARE(::symlink(native.constData(), native.constData()), 0);
        } else if (kind == "dangling") {
            QCOMPARE(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("gone"))).constData(), native.constData()), 0);
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == "device") {
            if (::geteuid() != 0)
                QSKIP("only root can make a device");
            QCOMPARE(::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
        } else {
            if (::geteuid() == 0)
                QSKIP("root reads any file");
            QVERIFY(write("1\nzorelan\n"));
            QVERIFY(QFile::setPermissions(lockPath, {}));
        }
        QProcess next;
        QString problem;
        QCOMPARE(startHolder(next, lockPath, &problem), QByteArray("held"));
        QCOMPARE(problem, QStringLiteral("устаревшая блокировка %1 заменена (%2)").arg(lockPath, reason));
        // A later start finds it held, and says nothing.
        sys::SingleInstance later(lockPath);
        QCOMPARE(later.acquire(), sys::SingleInstance::Result::AnotherRuns);
        QVERIFY(later.problem().isEmpty());
        next.kill();
        next.waitForFinished();
    }

    // A lock made afresh, or left free by an instance that ended, is no news.
    void freshLockSaysNothing()
    {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QStringLiteral("zorelan.lock"));
        for (int start = 0; start < 2; ++start) {
            sys::SingleInstance instance(lockPath);
            QCOMPARE(instance.acquire(), sys::SingleInstance::Result::Only);
            QVERIFY(instance.problem().isEmpty());
        }
        QVERIFY(!QFile::exists(lockPath));
    }

    void holdsUntilItEnds()
    {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QStringLiteral("zorelan.lock"));
        {
            sys::SingleInstance running(lockPath);
            QCOMPARE(running.acquire(), sys::SingleInstance::Result::Only);
            QProcess late;
            QCOMPARE(startHolder(late, lockPath), QByteArray("refused"));
            late.kill();
            late.waitForFinished();
        }
        QProcess after;
        QCOMPARE(startHolder(after, lockPath), QByteArray("held"));
        after.kill();
        after.waitForFinished();
    }

    // A lock that cannot be made is told apart from one another instance
    // holds: the program then runs unguarded and says why.
    void noLock_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder in the lock's place") << "folder";
        QTest::newRow("a file in the folder's place") << "file for folder";
        QTest::newRow("a missing folder") << "missing folder";
    }
    void noLock()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString lockPath = dir.filePath(QStringLiteral("zorelan.lock"));
        if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zorelan.lock")));
        } else if (kind == "file for folder") {
            QFile file(dir.filePath(QStringLiteral("run")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            lockPath = dir.filePath(QStringLiteral("run/zorelan.lock"));
        } else {
            lockPath = dir.filePath(QStringLiteral("gone/zorelan.lock"));
        }
        sys::SingleInstance instance(lockPath);
        QCOMPARE(instance.acquire(), sys::SingleInstance::Result::NoLock);
        QVERIFY(instance.problem().contains(lockPath));
        QVERIFY(!instance.problem().contains(u'\n'));
    }

};

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
