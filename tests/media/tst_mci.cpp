// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mci.h"

#include "soundfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

using namespace fixtures;
using namespace media;

namespace {

// SDL's disk driver writes what would be heard, at about the pace of playing,
// in the format the output was opened in: here always 22050 Hz, two channels
// of 16-bit little-endian samples, the format of the test tones, of the
// shipped tune and of the synthesiser.
constexpr qint64 BytesPerSecond = 22050 * 2 * 2;
constexpr qint64 Window = BytesPerSecond / 5;
// Of 32767: the mixer writes exact zeros when nothing plays; the test tone
// has an RMS near 7000 and the tune's quietest bars far above 200.
constexpr double LoudRms = 200;
constexpr double SilentRms = 1;
// Loading a MIDI file reads a sound font first.
constexpr int WaitMs = 20000;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray tone(double seconds)
{
    return wavBytes({.channels = 2, .rate = 22050, .seconds = seconds});
}

} // namespace

class TestMci : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString output_;
    QString previousDir_;

    qint64 outputSize() const { return QFileInfo(output_).size() & ~qint64(3); }

    // Whether this process holds the disk driver's file open: the sound
    // output is open.
    bool outputIsOpen() const
    {
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo &entry : descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (entry.symLinkTarget() == output_)
                return true;
        }
        return false;
    }

    // Closed, and written no more.
    bool outputStaysClosed() const
    {
        if (outputIsOpen())
            return false;
        const qint64 closedSize = QFileInfo(output_).size();
        QTest::qWait(300); // an open output would write some 26 kB meanwhile
        return QFileInfo(output_).size() == closedSize;
    }

    double rms(qint64 from, qint64 to) const
    {
        QFile file(output_);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
            return -1;
        const QByteArray bytes = file.read(to - from);
        const qsizetype samples = bytes.size() / 2;
        if (samples == 0)
            return -1;
        double sum = 0;
        for (qsizetype i = 0; i < samples; ++i) {
            const double s = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
            sum += s * s;
        }
        return std::sqrt(sum / double(samples));
    }

    // The level of the last fifth of a second written.
    double newestRms() const
    {
        const qint64 size = outputSize();
        return size < Window ? -1 : rms(size - Window, size);
    }
    bool newestIsLoud() const { return newestRms() > LoudRms; }
    bool newestIsSilent() const
    {
        const double level = newestRms();
        return level >= 0 && level < SilentRms;
    }

    // The loudest fifth of a second the output file holds.
    double loudestRms() const
    {
        double loudest = -1;
        for (qint64 from = 0; from + Window <= outputSize(); from += Window)
            loudest = std::max(loudest, rms(from, from + Window));
        return loudest;
    }

    // The output was opened, and has closed since: the file the disk driver
    // made when it opened is held open no more.
    bool outputOpenedAndClosed() const { return QFileInfo::exists(output_) && !outputIsOpen(); }

    // Waits for `seconds` more sound to be written and gives its level, or -1
    // if it did not come.
    double levelOfNext(double seconds) const
    {
        const qint64 from = outputSize();
        const qint64 to = from + qint64(seconds * BytesPerSecond) / 4 * 4;
        if (!QTest::qWaitFor([&] { return outputSize() >= to; }, WaitMs))
            return -1;
        return rms(from, to);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        output_ = QFileInfo(dir_.filePath(QStringLiteral("output.raw"))).absoluteFilePath();
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output_));
        previousDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));

        QVERIFY(QDir().mkpath(QStringLiteral("muz")));
        QVERIFY(QDir().mkpath(QString::fromUtf8("музыка")));
        writeFile(QStringLiteral("muz/tone.wav"), tone(30));
        writeFile(QStringLiteral("muz/short.wav"), tone(0.3));
        writeFile(QStringLiteral("muz/note.mid"), midiBytes(0, 1));
        writeFile(QStringLiteral("muz/nochannels.wav"), wavBytes({.channels = 0}));
        writeFile(QStringLiteral("muz/broken.mid"), midiHeader(1, 2) + chunk("MTrk", noteTrack(), 5000));
        writeFile(QStringLiteral("muz/text.mid"), "velmar\r\n");
        writeFile(QStringLiteral("muz/garbage.mp3"), QByteArray(3000, 'x'));
        writeFile(QStringLiteral("muz/tagonly.mp3"), id3Tag(100) + "not a frame");
        writeFile(QString::fromUtf8("музыка/мелодия.wav"), wavBytes({.channels = 0}));
        // No writer ever comes: opened the ordinary way, it would wait for good.
        QCOMPARE(::mkfifo("muz/pipe.mp3", 0600), 0);
        QVERIFY(QFile::copy(QStringLiteral(ZORELAN_SHIPPED_TUNE), QStringLiteral("muz/velmar.mp3")));
        QVERIFY(QFile::copy(QStringLiteral(ZORELAN_TUNE_MIDI), QStringLiteral("muz/velmar.mid")));
    }

    void cleanupTestCase()
    {
        mciShutdown();
        QDir::setCurrent(previousDir_);
    }

    // Each test opens the sound output afresh; no file means it was never
    // opened.
    void cleanup()
    {
        mciShutdown();
        mciSetVolume(100);
        QFile::remove(output_);
    }

    void unknownCommands_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("other verb") << QByteArray("pause \"muz\\tone.wav\"");
        QTest::newRow("capital verb") << QByteArray("PLAY \"muz\\tone.wav\"");
        QTest::newRow("no quotes") << QByteArray("play muz\\tone.wav");
        QTest::newRow("empty path") << QByteArray("play \"\"");
        QTest::newRow("words after") << QByteArray("play \"muz\\tone.wav\" repeat");
        QTest::newRow("cut by a zero byte") << QByteArray("play \"muz\\tone.wav\0\"", 20);
        QTest::newRow("empty") << QByteArray();
    }
    void unknownCommands()
    {
        QFETCH(QByteArray, command);
        QCOMPARE(mciExecute(command), int(MciUnknownCommand));
        QVERIFY(!QFile::exists(output_));
    }

    // The file is looked at before the sound output is opened.
    void unplayableFiles_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("result");
        QTest::newRow("missing file") << QByteArray("play \"muz\\missing.wav\"") << int(MciCannotOpen);
        QTest::newRow("missing folder") << QByteArray("play \"nowhere\\velmar.mid\"") << int(MciCannotOpen);
        QTest::newRow("a folder") << QByteArray("play \"muz\"") << int(MciCannotOpen);
        QTest::newRow("a FIFO") << QByteArray("play \"muz\\pipe.mp3\"") << int(MciCannotOpen);
        QTest::newRow("wav of 0 channels") << QByteArray("play \"muz\\nochannels.wav\"") << int(MciBadFile);
        QTest::newRow("midi track past the end") << QByteArray("play \"muz\\broken.mid\"") << int(MciBadFile);
        QTest::newRow("text named mid") << QByteArray("play \"muz\\text.mid\"") << int(MciBadFile);
        QTest::newRow("mp3 of garbage") << QByteArray("play \"muz\\garbage.mp3\"") << int(MciBadFile);
        QTest::newRow("mp3 tag and no frame") << QByteArray("play \"muz\\tagonly.mp3\"") << int(MciBadFile);
        // Windows-1251: музыка\мелодия.wav, found and refused for its contents.
        QTest::newRow("cyrillic path") << QByteArray("play \"\xec\xf3\xe7\xfb\xea\xe0\\\xec\xe5\xeb\xee\xe4\xe8\xff.wav\"")
                                       << int(MciBadFile);
    }
    void unplayableFiles()
    {
        QFETCH(QByteArray, command);
        QFETCH(int, result);
        QCOMPARE(mciExecute(command), result);
        QVERIFY(!QFile::exists(output_));
    }

    void stopWithoutPlayDoesNothing()
    {
        QCOMPARE(mciExecute("stop \"muz\\tone.wav\""), int(MciOk));
        QCOMPARE(mciExecute("stop \"muz\\missing.wav\""), int(MciOk));
        QVERIFY(!QFile::exists(output_));
    }

    // The recorded tune, a user's MIDI file through the synthesiser, and a
    // WAV file each play, and a stop closes the sound output.
    void playsAndStops_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("shipped mp3") << QByteArray("muz\\velmar.mp3");
        QTest::newRow("midi") << QByteArray("muz\\velmar.mid");
        QTest::newRow("wav") << QByteArray("muz\\tone.wav");
    }
    void playsAndStops()
    {
        QFETCH(QByteArray, file);
        QCOMPARE(mciExecute("play \"" + file + "\""), int(MciOk));
        QTRY_VERIFY_WITH_TIMEOUT(newestIsLoud(), WaitMs);
        // Stopping another file leaves the music playing.
        QCOMPARE(mciExecute("stop \"muz\\short.wav\""), int(MciOk));
        QVERIFY(levelOfNext(0.5) > LoudRms);

        QCOMPARE(mciExecute("stop \"" + file + "\""), int(MciOk));
        QTRY_VERIFY_WITH_TIMEOUT(!outputIsOpen(), WaitMs);
        QVERIFY(outputStaysClosed());
        // The second stop of a key-press exit.
        QCOMPARE(mciExecute("stop \"" + file + "\""), int(MciOk));
    }

    // The volume scales what is heard: the mixer's for a recording, the
    // synthesiser's gain for MIDI; at 0 the output opens and stays silent.
    void volume()
    {
        QCOMPARE(mciExecute("play \"muz\\tone.wav\""), int(MciOk));
        QTRY_VERIFY_WITH_TIMEOUT(newestIsLoud(), WaitMs);
        const double full = levelOfNext(0.5);
        mciShutdown();

        mciSetVolume(25);
        QCOMPARE(mciExecute("play \"muz\\tone.wav\""), int(MciOk));
        QTRY_VERIFY_WITH_TIMEOUT(outputSize() > 2 * Window, WaitMs);
        const double quarter = levelOfNext(0.5);
        QVERIFY2(std::abs(quarter / full - 0.25) < 0.03, qPrintable(QStringLiteral("%1 against %2").arg(quarter).arg(full)));
        mciShutdown();

        mciSetVolume(0);
        for (const QByteArray &file : {QByteArray("muz\\tone.wav"), QByteArray("muz\\velmar.mid")}) {
            QFile::remove(output_);
            QCOMPARE(mciExecute("play \"" + file + "\""), int(MciOk));
            QTRY_VERIFY_WITH_TIMEOUT(outputSize() > 2 * Window, WaitMs);
            QVERIFY2(levelOfNext(1) < SilentRms, file.constData());
            mciShutdown();
        }
    }

    // Music plays once and ends by itself, and the sound output closes after
    // it; a play after the end opens it again.
    void closesWhenTheMusicEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("wav") << QByteArray("muz\\short.wav");
        QTest::newRow("midi of one note") << QByteArray("muz\\note.mid");
    }
    void closesWhenTheMusicEnds()
    {
        QFETCH(QByteArray, file);
        const QByteArray play = "play \"" + file + "\"";
        for (int time = 1; time <= 2; ++time) {
            // Waits for the closing itself: music this short may be over
            // between two looks at the newest sound.
            QCOMPARE(mciExecute(play), int(MciOk));
            QTRY_VERIFY_WITH_TIMEOUT(outputOpenedAndClosed(), WaitMs);
            QVERIFY2(loudestRms() > LoudRms, qPrintable(QString::number(time)));
            QVERIFY(outputStaysClosed());
            QVERIFY(QFile::remove(output_));
        }
    }

    // A play while playing starts over rather than adding a second voice;
    // the stop that follows leaves nothing behind.
    void playWhilePlaying()
    {
        QCOMPARE(mciExecute("play \"muz\\tone.wav\""), int(MciOk));
        QTRY_VERIFY_WITH_TIMEOUT(newestIsLoud(), WaitMs);
        const double single = newestRms();
        QCOMPARE(mciExecute("play \"muz\\tone.wav\""), int(MciOk));
        QVERIFY(levelOfNext(0.5) > LoudRms);
        const double afterReplay = newestRms();
        QVERIFY2(std::abs(afterReplay - single) < 0.1 * single,
                 qPrintable(QStringLiteral("%1 then %2").arg(single).arg(afterReplay)));
        QCOMPARE(mciExecute("stop \"muz\\tone.wav\""), int(MciOk));
        QTRY_VERIFY_WITH_TIMEOUT(!outputIsOpen(), WaitMs);
    }

    // A shutdown silences the music at once, leaving the device to the end
    // of the process rather than waiting for it to drain; the player can
    // start again after it.
    void shutdownTwiceThenPlay()
    {
        QCOMPARE(mciExecute("play \"muz\\velmar.mid\""), int(MciOk));
        QTRY_VERIFY_WITH_TIMEOUT(newestIsLoud(), WaitMs);
        mciShutdown();
        mciShutdown();
        QTRY_VERIFY_WITH_TIMEOUT(newestIsSilent(), WaitMs);

        QCOMPARE(mciExecute("play \"muz\\short.wav\""), int(MciOk));
        QTRY_VERIFY_WITH_TIMEOUT(newestIsLoud(), WaitMs);
    }
};

QTEST_GUILESS_MAIN(TestMci)
#include "tst_mci.moc"
