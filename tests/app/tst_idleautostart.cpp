// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/idleautostart.h"
#include "app/idlewatcherlock.h"
#include "system/instance.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestIdleAutostart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) == config.path());
    }

    // The program's path in Exec, quoted and escaped as the desktop entry
    // rules ask; desktop-file-validate accepts every entry.
    void entry_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/lib/zorelan/zorelan" << "Exec=\"/usr/lib/zorelan/zorelan\" --idle";
        QTest::newRow("a space") << "/opt/my apps/zorelan" << "Exec=\"/opt/my apps/zorelan\" --idle";
        // Quoting doubles the backslash; the string's escaping doubles both.
        QTest::newRow("a backslash") << "/p/a\\b" << "Exec=\"/p/a\\\\\\\\b\" --idle";
        QTest::newRow("a quote, a dollar, a backquote") << "/p/\"$`/zorelan"
                                                        << "Exec=\"/p/\\\\\"\\\\$\\\\`/zorelan\" --idle";
        QTest::newRow("a percent sign") << "/p/100%/zorelan" << "Exec=\"/p/100%%/zorelan\" --idle";
        QTest::newRow("Cyrillic") << "/home/пётр/zorelan" << "Exec=\"/home/пётр/zorelan\" --idle";
    }
    void entry()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QVERIFY(app::setIdleAutostart(true, program));
        QVERIFY(app::idleAutostartOn());
        QFile file(app::idleAutostartPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(exec), qPrintable(lines.join(QLatin1Char('|'))));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        QProcess validate;
        validate.start(validator, {app::idleAutostartPath()});
        QVERIFY(validate.waitForFinished(10'000));
        QCOMPARE(validate.exitCode(), 0);
        QCOMPARE(validate.readAllStandardOutput().trimmed(), QByteArray());
    }

    // A control character cannot stand in Exec: nothing is written.
    void controlCharacter()
    {
        QVERIFY(app::setIdleAutostart(false, {}));
        const sys::SaveResult written = app::setIdleAutostart(true, QStringLiteral("/p/a\nb"));
        QVERIFY(!written);
        QVERIFY(!written.reason.isEmpty());
        QVERIFY(!app::idleAutostartOn());
    }

    // Off removes the entry; off again, with none there, is no failure.
    void turnedOff()
    {
        QVERIFY(app::setIdleAutostart(true, QStringLiteral("/usr/bin/zorelan")));
        QVERIFY(app::setIdleAutostart(false, {}));
        QVERIFY(!QFile::exists(app::idleAutostartPath()));
        QVERIFY(app::setIdleAutostart(false, {}));
    }

    // The watcher's lock held by a program that is no watcher: nothing is
    // signalled (this test would end), and stopping counts as done.
    void lockOfAnotherProgram()
    {
        const QString lockPath = app::idleWatcherLockPath();
        QVERIFY(!lockPath.isEmpty());
        QVERIFY(app::stopIdleWatcher());
        sys::SingleInstance held(lockPath);
        QCOMPARE(held.acquire(), sys::SingleInstance::Result::Only);
        QVERIFY(app::stopIdleWatcher());
    }

    // A start is told as done only once a watcher waits: a program that
    // ends at once, or stands without waiting, is a failure.
    void startNotWaiting_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("ends at once") << QStringLiteral("exit 1");
        QTest::newRow("stands, no watcher") << QStringLiteral("exec sleep 4");
    }
    void startNotWaiting()
    {
        QFETCH(QString, script);
        const QString program = config.filePath(QStringLiteral("not-a-watcher"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script.toUtf8() + '\n');
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(!app::startIdleWatcher(program));
        QVERIFY(!app::startIdleWatcher(config.filePath(QStringLiteral("missing"))));
    }

private:
    QTemporaryDir config;
};

QTEST_GUILESS_MAIN(TestIdleAutostart)
#include "tst_idleautostart.moc"
