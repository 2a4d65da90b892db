// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mci.h"

#include "soundfixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

using namespace media;

namespace {

// Loading the audio libraries and failing to open the output take some
// milliseconds; this is far more.
constexpr int FailsWithinMs = 3000;

} // namespace

// Run where no sound can be played (no such SDL driver, no sound device for
// ALSA, or no usable mixer library). A good file is accepted; the sound output then fails on the
// worker, quietly, and from then on every play of a good file answers that
// there is no device. Nothing else changes, and nothing waits.
class TestMciNoDevice : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString previousDir_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        previousDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        QVERIFY(QDir().mkpath(QStringLiteral("muz")));
        QFile tone(QStringLiteral("muz/velmar.wav"));
        QVERIFY(tone.open(QIODevice::WriteOnly));
        tone.write(fixtures::toneWav(1));
        tone.close();
        QVERIFY(QFile::copy(QStringLiteral(ZORELAN_TUNE_MIDI), QStringLiteral("muz/velmar.mid")));
    }

    void cleanupTestCase()
    {
        mciShutdown();
        QDir::setCurrent(previousDir_);
    }

    // Nothing reaches standard error meanwhile, the sound libraries' own
    // lines included.
    void playsFailQuietly()
    {
        QTemporaryFile said;
        QVERIFY(said.open());
        const int standardError = ::dup(STDERR_FILENO);
        ::dup2(said.handle(), STDERR_FILENO);
        QCOMPARE(mciExecute("play \"muz\\velmar.wav\""), int(MciOk));
        QTRY_COMPARE_WITH_TIMEOUT(mciExecute("play \"muz\\velmar.wav\""), int(MciNoDevice), FailsWithinMs);
        QCOMPARE(mciExecute("play \"muz\\velmar.mid\""), int(MciNoDevice));
        ::dup2(standardError, STDERR_FILENO);
        ::close(standardError);
        // The handle shares its offset with the writes: read from the start.
        QVERIFY(said.seek(0));
        QCOMPARE(said.readAll(), QByteArray());
    }

    // The answers that do not depend on the output.
    void commands_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("result");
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
        QElapsedTimer shutdown;
        shutdown.start();
        mciShutdown();
        mciShutdown();
        QVERIFY(shutdown.elapsed() < FailsWithinMs);
        QCOMPARE(mciExecute("play \"muz\\velmar.wav\""), int(MciNoDevice));
    }
};

QTEST_GUILESS_MAIN(TestMciNoDevice)
#include "tst_mci_nodevice.moc"
