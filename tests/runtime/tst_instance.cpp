// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/instance.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Checks that a lock file admits one running instance at a time, by setting a SingleInstance in
// this process against a helper program in another. The helper takes the lock path as its argument
// and answers "held" or "refused" on its output. The tests use a lock in a new temporary folder,
// apart from the one that examines the default path.
class TestInstance : public QObject {
    Q_OBJECT
private:
    // Starts a holder of the lock and waits for its answer.
    static QByteArray startHolder(QProcess &holder, const QString &lockPath)
    {
        holder.start(QStringLiteral(INSTANCE_HOLDER), {lockPath});
        // A helper that doesn't start or stays silent for ten seconds gives an empty answer, which
        // fails the caller's comparison instead of hanging the test.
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
        runtime::SingleInstance second(lockPath);
        QVERIFY(!second.acquire());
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
        // Waiting also reaps the child. Until then its process number still exists, and the owner
        // could pass for a live one.
        QVERIFY(crashed.waitForFinished());
        QVERIFY(QFile::exists(lockPath));  // the dead owner left its lock behind
        runtime::SingleInstance next(lockPath);
        QVERIFY(next.acquire());
    }

    void holdsUntilItEnds()
    {
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(QStringLiteral("zorelan.lock"));
        {
            // The inner scope ends the owner's life, and its destructor must free the lock for the
            // last helper.
            runtime::SingleInstance running(lockPath);
            QVERIFY(running.acquire());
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

    void defaultLockIsPerUser()
    {
        const QString path = runtime::SingleInstance::defaultLockPath();
        QVERIFY(path.endsWith(QStringLiteral("/zorelan.lock")));
        // An empty folder would give "/zorelan.lock", which passes the check above but not this
        // one.
        QVERIFY(!path.startsWith(QStringLiteral("/zorelan")));
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
