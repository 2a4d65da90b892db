// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/instance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestInstance : public QObject {
    Q_OBJECT
private:
    // Starts a holder of the lock and waits for its answer.
    static QByteArray startHolder(QProcess &holder, const QString &lockPath)
    {
        holder.start(QStringLiteral(INSTANCE_HOLDER), {lockPath});
        if (!holder.waitForStarted() || !holder.waitForReadyRead(10000))
            return {};
        return holder.readLine().trimmed();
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
        ::kill(pid_t(crashed.processId()), SIGKILL);
        QVERIFY(crashed.waitForFinished());
        QVERIFY(QFile::exists(lockPath));  // the dead owner left its lock behind
        sys::SingleInstance next(lockPath);
        QCOMPARE(next.acquire(), sys::SingleInstance::Result::Only);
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

    void defaultLockIsPerUser()
    {
        const QString path = sys::SingleInstance::defaultLockPath();
        QVERIFY(path.endsWith(QStringLiteral("/zorelan.lock")));
        QVERIFY(!path.startsWith(QStringLiteral("/zorelan")));
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
