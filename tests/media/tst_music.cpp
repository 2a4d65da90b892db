// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/music.h"
#include "runtime/ansi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace media;

namespace {

// Stands in for the command interface: keeps every command and answers with
// a fixed number.
struct RecordingExecutor {
    QList<QByteArray> *commands;
    int result;
    int operator()(const QByteArray &command) const
    {
        commands->append(command);
        return result;
    }
};

// A current directory whose muz folder holds the given (empty) files.
void makeMusicFolder(const QTemporaryDir &dir, const QStringList &files)
{
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("muz")));
    for (const QString &name : files) {
        QFile file(dir.filePath(QStringLiteral("muz/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

} // namespace

class TestMusic : public QObject {
    Q_OBJECT
private slots:
    // The accepted names and the folder listings of the music start; the
    // folder is listed in name order regardless of case, so "velmar.txt"
    // comes before "velmar.wav", "velmar.bak" before "velmar.mid" and
    // "velmar.Mid" before "velmar.wav".
    // MciResult starts as "7" so that "nothing happens" shows apart from
    // "both emptied".
    void start_data()
    {
        QTest::addColumn<bool>("makeFolder");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("musicFile");
        QTest::addColumn<QList<QByteArray>>("commands");
        QTest::addColumn<QString>("mciResult");
        const QList<QByteArray> none;
        QTest::newRow("mid") << true << QStringList{"velmar.mid"} << "muz\\velmar.mid"
                             << QList<QByteArray>{"play \"muz\\velmar.mid\""} << "-263";
        QTest::newRow("mp3") << true << QStringList{"velmar.mp3"} << "muz\\velmar.mp3"
                             << QList<QByteArray>{"play \"muz\\velmar.mp3\""} << "-263";
        QTest::newRow("wav") << true << QStringList{"velmar.wav"} << "muz\\velmar.wav"
                             << QList<QByteArray>{"play \"muz\\velmar.wav\""} << "-263";
        QTest::newRow("capitals: no music") << true << QStringList{"VELMAR.MID"} << "" << none << "7";
        QTest::newRow("mixed case first: no music") << true << QStringList{"velmar.wav", "velmar.Mid"} << "" << none
                                                    << "7";
        QTest::newRow("txt listed first: no music") << true << QStringList{"velmar.wav", "velmar.txt"} << "" << none
                                                    << "7";
        QTest::newRow("bak listed first: no music") << true << QStringList{"velmar.mid", "velmar.bak"} << "" << none
                                                    << "7";
        QTest::newRow("mid before wav") << true << QStringList{"velmar.wav", "velmar.mid"} << "muz\\velmar.mid"
                                        << QList<QByteArray>{"play \"muz\\velmar.mid\""} << "-263";
        QTest::newRow("mp3 before wav") << true << QStringList{"velmar.wav", "velmar.mp3"} << "muz\\velmar.mp3"
                                        << QList<QByteArray>{"play \"muz\\velmar.mp3\""} << "-263";
        QTest::newRow("other names only") << true << QStringList{"sea.mid", "velmarx.mid"} << "" << none << "";
        QTest::newRow("empty folder") << true << QStringList{} << "" << none << "";
        QTest::newRow("no folder") << false << QStringList{} << "" << none << "";
    }
    void start()
    {
        QFETCH(bool, makeFolder);
        QFETCH(QStringList, files);
        QFETCH(QString, musicFile);
        QFETCH(QList<QByteArray>, commands);
        QFETCH(QString, mciResult);
        QTemporaryDir dir;
        if (makeFolder)
            makeMusicFolder(dir, files);

        QList<QByteArray> sent;
        Music music(RecordingExecutor{&sent, -263});
        music.MciResult = QStringLiteral("7");
        music.start(dir.path());
        QCOMPARE(music.MusicFile, musicFile);
        QCOMPARE(sent, commands);
        QCOMPARE(music.MciResult, mciResult);
    }

    // A user's own music folder, not the current directory, is named in full.
    void wholePath()
    {
        QTemporaryDir dir;
        makeMusicFolder(dir, {QStringLiteral("velmar.wav")});
        QList<QByteArray> sent;
        Music music(RecordingExecutor{&sent, 0});
        music.start(dir.path(), true);
        const QString expected = QString(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\muz\\velmar.wav");
        QCOMPARE(music.MusicFile, expected);
        QCOMPARE(sent, QList<QByteArray>{"play \"" + expected.toLatin1() + '"'});
    }

    // The program's folder as shipped: the look-up finds the recorded tune,
    // since no other velmar file comes before it in name order.
    void shippedFolderPlaysTheMp3()
    {
        QList<QByteArray> sent;
        Music music(RecordingExecutor{&sent, 0});
        music.start(QStringLiteral(ZORELAN_DATA));
        QCOMPARE(music.MusicFile, QStringLiteral("muz\\velmar.mp3"));
        QCOMPARE(sent, QList<QByteArray>{"play \"muz\\velmar.mp3\""});
    }

    void replayAndStopWithMusic()
    {
        QTemporaryDir dir;
        makeMusicFolder(dir, {QStringLiteral("velmar.wav")});
        QList<QByteArray> sent;
        int answer = 0;
        Music music([&](const QByteArray &command) {
            sent.append(command);
            return answer;
        });
        music.start(dir.path());
        QCOMPARE(music.MciResult, QStringLiteral("0"));

        answer = 5;
        music.replay();
        QCOMPARE(music.MciResult, QStringLiteral("5"));
        answer = 12;
        // A key press stops the music, then the unloading window stops it again.
        music.stop();
        music.stop();
        QCOMPARE(music.MciResult, QStringLiteral("12"));
        QCOMPARE(sent, (QList<QByteArray>{"play \"muz\\velmar.wav\"", "play \"muz\\velmar.wav\"",
                                          "stop \"muz\\velmar.wav\"", "stop \"muz\\velmar.wav\""}));
        QCOMPARE(music.MusicFile, QStringLiteral("muz\\velmar.wav"));
    }

    void replayAndStopWithoutMusic_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("no music file") << QStringList{};
        QTest::newRow("name not accepted") << QStringList{"VELMAR.WAV"};
    }
    void replayAndStopWithoutMusic()
    {
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        makeMusicFolder(dir, files);
        QList<QByteArray> sent;
        Music music(RecordingExecutor{&sent, 0});
        music.start(dir.path());
        music.MciResult = QStringLiteral("untouched");
        music.replay();
        music.stop();
        QVERIFY(sent.isEmpty());
        QCOMPARE(music.MciResult, QStringLiteral("untouched"));
        QVERIFY(music.MusicFile.isEmpty());
    }

    // Four pieces: verb and space, quote, the file without outer spaces, quote.
    void commandTexts_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("musicFile");
        QTest::addColumn<QString>("expected");
        QTest::newRow("play mid") << "play" << "muz\\velmar.mid" << "play \"muz\\velmar.mid\"";
        QTest::newRow("stop wav") << "stop" << "muz\\velmar.wav" << "stop \"muz\\velmar.wav\"";
        QTest::newRow("outer spaces removed") << "play" << "  muz\\velmar.mp3 " << "play \"muz\\velmar.mp3\"";
        QTest::newRow("inner space kept") << "play" << "muz\\my tune.mid" << "play \"muz\\my tune.mid\"";
        QTest::newRow("only spaces are trimmed") << "stop" << "\tmuz\\velmar.mid\t" << "stop \"\tmuz\\velmar.mid\t\"";
        QTest::newRow("empty file") << "stop" << "" << "stop \"\"";
    }
    void commandTexts()
    {
        QFETCH(QString, verb);
        QFETCH(QString, musicFile);
        QFETCH(QString, expected);
        QCOMPARE(commandText(verb, musicFile), expected);
    }

    // Windows-1251 codes: В is C2, е E5, л EB, ь FC, м EC, а E0, р F0.
    void ansiCommands()
    {
        QCOMPARE(runtime::toAnsi(QString::fromUtf8("play \"muz\\Вельмар.mid\"")),
                 QByteArray("play \"muz\\\xc2\xe5\xeb\xfc\xec\xe0\xf0.mid\""));
        QCOMPARE(runtime::toAnsi(QStringLiteral("stop \"muz\\velmar.wav\"")), QByteArray("stop \"muz\\velmar.wav\""));
    }
};

QTEST_GUILESS_MAIN(TestMusic)
#include "tst_music.moc"
