// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mci.h"

#include "soundfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace media;

// Run with no usable sound output (SDL_AUDIODRIVER names no driver): every
// play of a good file fails at once with its own code, and nothing else
// changes.
class TestMciNoDevice : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString previousDir_;

private slots:
    void initTestCase()
    {
        qputenv("SDL_AUDIODRIVER", "bogus");
        QVERIFY(dir_.isValid());
        previousDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        QVERIFY(QDir().mkpath(QStringLiteral("muz")));
        QFile tone(QStringLiteral("muz/velmar.wav"));
        QVERIFY(tone.open(QIODevice::WriteOnly));
        tone.write(fixtures::toneWav(1));
        tone.close();
        QVERIFY(QFile::copy(QStringLiteral(ZORELAN_TUNE), QStringLiteral("muz/velmar.mid")));
    }

    void cleanupTestCase()
    {
        mciShutdown();
        QDir::setCurrent(previousDir_);
    }

    void commands_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("result");
        QTest::newRow("play wav") << QByteArray("play \"muz\\velmar.wav\"") << int(MciNoDevice);
        QTest::newRow("play midi") << QByteArray("play \"muz\\velmar.mid\"") << int(MciNoDevice);
        QTest::newRow("play again") << QByteArray("play \"muz\\velmar.wav\"") << int(MciNoDevice);
        QTest::newRow("missing file") << QByteArray("play \"muz\\velmar.mp3\"") << int(MciCannotOpen);
        QTest::newRow("unknown command") << QByteArray("open \"muz\\velmar.wav\"") << int(MciUnknownCommand);
        QTest::newRow("stop") << QByteArray("stop \"muz\\velmar.wav\"") << int(MciOk);
    }
    void commands()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, result);
        QCOMPARE(mciExecute(command), result);
    }

    void shutdownWithoutOutput()
    {
        mciShutdown();
        mciShutdown();
        QCOMPARE(mciExecute("play \"muz\\velmar.wav\""), int(MciNoDevice));
    }
};

QTEST_GUILESS_MAIN(TestMciNoDevice)
#include "tst_mci_nodevice.moc"
