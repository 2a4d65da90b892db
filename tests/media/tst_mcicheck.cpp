// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mcicommand.h"
#include "media/soundcheck.h"

#include "soundfixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

using namespace fixtures;
using namespace media;

// Checks the parser of play and stop commands and the reader that tells WAV, MIDI and MP3 data
// apart by their bytes. Qt Test runs each data slot first and then the test of the same name once
// per row, so a row must list its values in the order of the columns. Sound data is mostly built
// in memory by the fixtures and handed over through a QBuffer, which lets one row damage a single
// header field. The same headers are then read for sample rate and channel count, and the last
// test turns to real files. The tests share no state, so their order does not matter.
class TestMciCheck : public QObject {
    Q_OBJECT
private slots:
    // Refused rows carry 0 and an empty path only to fill the columns: parses() compares verb and
    // path only when a command came back.
    void parses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("verb");
        QTest::addColumn<QString>("path");
        // The C++ literal "muz\\velmar.mid" holds one backslash. The parser is expected to hand it
        // on as a forward slash, which opens on this platform.
        QTest::newRow("play") << "play \"muz\\velmar.mid\"" << true << int(MciCommand::Play) << "muz/velmar.mid";
        QTest::newRow("stop") << "stop \"muz\\velmar.wav\"" << true << int(MciCommand::Stop) << "muz/velmar.wav";
        QTest::newRow("forward slash kept") << "play \"muz/velmar.mp3\"" << true << int(MciCommand::Play)
                                            << "muz/velmar.mp3";
        // Spaces inside the quotes belong to the path and are not trimmed.
        QTest::newRow("spaces inside the quotes") << "play \" a b \"" << true << int(MciCommand::Play) << " a b ";
        // The literal holds two backslashes, a, one backslash and b. Each backslash is replaced on
        // its own, so the leading pair becomes "//" and is not merged into one slash.
        QTest::newRow("every backslash") << "play \"\\\\a\\b\"" << true << int(MciCommand::Play) << "//a/b";
        // The verb is matched with regard to case.
        QTest::newRow("capital verb") << "PLAY \"muz\\velmar.mid\"" << false << 0 << "";
        QTest::newRow("other verb") << "pause \"muz\\velmar.mid\"" << false << 0 << "";
        QTest::newRow("no quotes") << "play muz\\velmar.mid" << false << 0 << "";
        QTest::newRow("one quote") << "play \"muz\\velmar.mid" << false << 0 << "";
        QTest::newRow("empty path") << "play \"\"" << false << 0 << "";
        QTest::newRow("words after") << "play \"muz\\velmar.mid\" repeat" << false << 0 << "";
        // Exactly one space separates the verb from the opening quote; a second one makes the
        // whole text invalid.
        QTest::newRow("two spaces") << "play  \"muz\\velmar.mid\"" << false << 0 << "";
        // The text starts and ends as a good command does, so only a check for a quote within the
        // path can refuse it.
        QTest::newRow("quote inside") << "play \"a\"b\"" << false << 0 << "";
        QTest::newRow("leading space") << " play \"a\"" << false << 0 << "";
        QTest::newRow("verb alone") << "play" << false << 0 << "";
        QTest::newRow("empty") << "" << false << 0 << "";
    }
    void parses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, verb);
        QFETCH(QString, path);
        // An empty optional is the parser's only sign of refusal. Its presence is compared first,
        // so a wrongly refused text fails there and the optional is not read while empty.
        const std::optional<MciCommand> command = parseMciCommand(text);
        QCOMPARE(command.has_value(), valid);
        if (command) {
            QCOMPARE(int(command->verb), verb);
            QCOMPARE(command->path, path);
        }
    }

    // Headers from the RIFF/WAVE, Standard MIDI File and MPEG audio layouts;
    // the bad ones are the damage that makes decoders crash, hang or read
    // past the end.
    void kinds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<SoundKind>("kind");

        // Fields not named in the braces keep the fixture's defaults, so each row differs from a
        // good 16-bit mono file only in what it lists.
        QTest::newRow("wav PCM 16 mono") << wavBytes({}) << SoundKind::Wav;
        QTest::newRow("wav PCM 8 stereo") << wavBytes({.channels = 2, .bits = 8}) << SoundKind::Wav;
        QTest::newRow("wav float 32") << wavBytes({.tag = 3, .bits = 32}) << SoundKind::Wav;
        // The extensible layout needs a 40-byte format chunk: 18 bytes of the older layout and 22
        // of extension, which hold the sub-format.
        QTest::newRow("wav extensible 24-bit 6 channels")
            << wavBytes({.tag = 0xfffe, .channels = 6, .bits = 24, .fmtSize = 40}) << SoundKind::Wav;
        QTest::newRow("wav 8 channels") << wavBytes({.channels = 8}) << SoundKind::Wav;
        QTest::newRow("wav no samples") << wavBytes({.seconds = 0}) << SoundKind::Wav;
        // The data chunk now states more bytes than follow. That is still a playable WAV, unlike a
        // MIDI track that is cut.
        QTest::newRow("wav samples cut short") << wavBytes({}).chopped(100) << SoundKind::Wav;
        QTest::newRow("wav 0 channels") << wavBytes({.channels = 0}) << SoundKind::Unknown;
        QTest::newRow("wav 9 channels") << wavBytes({.channels = 9}) << SoundKind::Unknown;
        // An empty data chunk is accepted a few rows above, so with no samples here the refusal
        // can only come from the rate.
        QTest::newRow("wav rate 0") << wavBytes({.rate = 0, .seconds = 0}) << SoundKind::Unknown;
        QTest::newRow("wav rate 4 GHz") << wavBytes({.rate = 4000000000u, .seconds = 0}) << SoundKind::Unknown;
        QTest::newRow("wav 12 bits") << wavBytes({.bits = 12}) << SoundKind::Unknown;
        QTest::newRow("wav 0 bits") << wavBytes({.bits = 0}) << SoundKind::Unknown;
        QTest::newRow("wav block align 0") << wavBytes({.blockAlign = 0}) << SoundKind::Unknown;
        QTest::newRow("wav ADPCM") << wavBytes({.tag = 2, .bits = 4}) << SoundKind::Unknown;
        QTest::newRow("wav extensible cut") << wavBytes({.tag = 0xfffe, .fmtSize = 18}) << SoundKind::Unknown;
        // The outer tag alone would pass. The reader has to look at the sub-format in the
        // extension to find ADPCM there.
        QTest::newRow("wav extensible of ADPCM")
            << wavBytes({.tag = 0xfffe, .fmtSize = 40, .subFormat = 2}) << SoundKind::Unknown;
        QTest::newRow("wav short format chunk") << wavBytes({.fmtSize = 14}) << SoundKind::Unknown;
        QTest::newRow("wav no format chunk") << wavBytes({.formatChunk = false}) << SoundKind::Unknown;
        QTest::newRow("wav samples before format") << wavBytes({.dataFirst = true}) << SoundKind::Unknown;
        // Twelve bytes are just "RIFF", the size and "WAVE", with no chunk after them.
        QTest::newRow("wav header only") << wavBytes({}).left(12) << SoundKind::Unknown;
        // The 12-byte file header and the 8-byte chunk header leave 10 bytes of the format chunk,
        // fewer than its 16-byte minimum.
        QTest::newRow("wav format chunk past the end") << wavBytes({}).left(30) << SoundKind::Unknown;
        QTest::newRow("riff not wave") << QByteArray(wavBytes({})).replace(8, 4, "AVI ") << SoundKind::Unknown;

        QTest::newRow("midi format 0") << midiBytes(0, 1) << SoundKind::Midi;
        QTest::newRow("midi format 1, 3 tracks") << midiBytes(1, 3) << SoundKind::Midi;
        QTest::newRow("midi format 2") << midiBytes(2, 2) << SoundKind::Midi;
        // A division with its top bit set means SMPTE time: the high byte 0xe7 is -25 as a signed
        // byte, for 25 frames a second, and the low byte 0x28 gives 40 ticks a frame.
        QTest::newRow("midi SMPTE 25 fps") << midiHeader(0, 1, 0xe728) + chunk("MTrk", noteTrack()) << SoundKind::Midi;
        // The header states two tracks. The foreign chunk between them must be stepped over by its
        // length and not counted as a track.
        QTest::newRow("midi foreign chunk skipped")
            << midiHeader(1, 2) + chunk("MTrk", noteTrack()) + chunk("XFIH", "abcd") + chunk("MTrk", noteTrack())
            << SoundKind::Midi;
        QTest::newRow("midi header length 7") << midiHeader(0, 1, 480, 7) + chunk("MTrk", noteTrack())
                                              << SoundKind::Unknown;
        QTest::newRow("midi format 3") << midiHeader(3, 1) + chunk("MTrk", noteTrack()) << SoundKind::Unknown;
        QTest::newRow("midi no tracks") << midiHeader(1, 0) << SoundKind::Unknown;
        QTest::newRow("midi division 0") << midiHeader(0, 1, 0) + chunk("MTrk", noteTrack()) << SoundKind::Unknown;
        // The rate byte is good here, but the low byte gives 0 ticks a frame, so no time could be
        // worked out. The whole division is not zero, so a plain test against 0 would miss it.
        QTest::newRow("midi SMPTE 0 ticks") << midiHeader(0, 1, 0xe700) + chunk("MTrk", noteTrack())
                                            << SoundKind::Unknown;
        // 0xec is -20 as a signed byte, and SMPTE time knows only 24, 25, 29 and 30.
        QTest::newRow("midi SMPTE 20 fps") << midiHeader(0, 1, 0xec28) + chunk("MTrk", noteTrack())
                                           << SoundKind::Unknown;
        QTest::newRow("midi header only") << midiHeader(0, 1) << SoundKind::Unknown;
        // The third argument is the length the chunk states, whatever its body really holds.
        QTest::newRow("midi track past the end") << midiHeader(0, 1) + chunk("MTrk", noteTrack(), 4000)
                                                 << SoundKind::Unknown;
        // The largest 32-bit length: taken as a signed number it is -1, and added to a 32-bit
        // position it wraps round, so a careless bounds check would let it through.
        QTest::newRow("midi track length 4 GB") << midiHeader(0, 1) + chunk("MTrk", noteTrack(), 0xffffffff)
                                                << SoundKind::Unknown;
        QTest::newRow("midi fewer tracks than stated") << midiHeader(1, 3) + chunk("MTrk", noteTrack()).repeated(2)
                                                       << SoundKind::Unknown;
        // The four bytes taken off are a delta time of one byte and the end-of-track event FF 2F
        // 00.
        QTest::newRow("midi track without its end") << midiHeader(0, 1) + chunk("MTrk", noteTrack().chopped(4))
                                                    << SoundKind::Unknown;
        QTest::newRow("midi track chunk cut") << midiBytes(0, 1).chopped(1) << SoundKind::Unknown;

        QTest::newRow("mp3 frame") << mp3Frame() << SoundKind::Mp3;
        QTest::newRow("mp3 after ID3 tag") << id3Tag(300) + mp3Frame() << SoundKind::Mp3;
        // The 500 zeros stand outside the length the tag states, so the search for a frame has to
        // go on past them.
        QTest::newRow("mp3 after padded ID3 tag") << id3Tag(20) + QByteArray(500, '\0') + mp3Frame() << SoundKind::Mp3;
        // A tag alone does not make an MP3: a valid frame header must follow it.
        QTest::newRow("mp3 ID3 then text") << id3Tag(20) + "hello, this is no sound" << SoundKind::Unknown;
        QTest::newRow("mp3 ID3 only") << id3Tag(20) << SoundKind::Unknown;
        // Bytes 6 to 9 of the tag hold its size, seven bits in each. The last one is 0x14 for 20;
        // 0x94 is the same value with the top bit set, which the format forbids.
        QTest::newRow("mp3 ID3 size byte over 7 bits")
            << QByteArray(id3Tag(20) + mp3Frame()).replace(9, 1, "\x94") << SoundKind::Unknown;
        // In the second byte, 0xf9, the two layer bits are 00, the reserved value. The next two
        // rows spoil the third byte instead: 0xf0 has bit rate index 15, and 0x9c has sample rate
        // index 3.
        QTest::newRow("mp3 reserved layer") << QByteArray("\xff\xf9\x90\x64", 4) + QByteArray(413, '\0')
                                            << SoundKind::Unknown;
        QTest::newRow("mp3 bad bit rate") << QByteArray("\xff\xfb\xf0\x64", 4) + QByteArray(413, '\0')
                                          << SoundKind::Unknown;
        QTest::newRow("mp3 reserved sample rate") << QByteArray("\xff\xfb\x9c\x64", 4) + QByteArray(413, '\0')
                                                  << SoundKind::Unknown;

        QTest::newRow("text") << QByteArray("velmar\r\n") << SoundKind::Unknown;
        QTest::newRow("empty") << QByteArray() << SoundKind::Unknown;
        QTest::newRow("zeros") << QByteArray(1000, '\0') << SoundKind::Unknown;
    }
    void kinds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(SoundKind, kind);
        // QBuffer works on the array it is pointed at, so bytes has to outlive it.
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(soundKindOf(buffer), kind);
    }

    // Every cut of a sound file either still reads as its kind or is refused,
    // and none is read past its end. A MIDI file counts only whole.
    void truncatedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<SoundKind>("kind");
        // True where any cut must be refused: the reader checks a MIDI file through to the end of
        // its last track, while WAV and MP3 are known from their headers.
        QTest::addColumn<bool>("wholeOnly");
        QTest::newRow("midi") << midiBytes(1, 2) << SoundKind::Midi << true;
        QTest::newRow("wav") << wavBytes({}) << SoundKind::Wav << false;
        QTest::newRow("mp3") << id3Tag(10) + mp3Frame() << SoundKind::Mp3 << false;
    }
    void truncatedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(SoundKind, kind);
        QFETCH(bool, wholeOnly);
        // The range includes both ends: length 0 is an empty file, and the last pass is the whole
        // file, which must be recognised. Without that pass a reader that always answers Unknown
        // would succeed.
        for (qsizetype length = 0; length <= bytes.size(); ++length) {
            QByteArray cut = bytes.left(length);
            QBuffer buffer(&cut);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            const SoundKind found = soundKindOf(buffer);
            // Carried into the failure message, since the row name alone does not tell which cut
            // went wrong.
            const QByteArray where = "length " + QByteArray::number(length);
            if (length == bytes.size())
                QVERIFY2(found == kind, where);
            else if (wholeOnly)
                QVERIFY2(found == SoundKind::Unknown, where);
            else
                QVERIFY2(found == kind || found == SoundKind::Unknown, where);
        }
    }

    // The output opens in the format the headers give. MPEG frame headers:
    // version bits 11 MPEG-1, 10 MPEG-2, 00 MPEG-2.5; channel mode 11 is one
    // channel, the others two.
    void formats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<SoundKind>("kind");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        // With its 4-byte header a frame is 417 bytes. The header of the 32 kHz row describes 144
        // * 128000 / 32000 = 576 bytes, so the format must be given even when the frame is not all
        // there.
        const QByteArray frameBody(413, '\0');
        QTest::newRow("wav 44.1 kHz mono") << wavBytes({}) << SoundKind::Wav << 44100 << 1;
        QTest::newRow("wav 22.05 kHz stereo") << wavBytes({.channels = 2, .rate = 22050}) << SoundKind::Wav << 22050 << 2;
        QTest::newRow("wav extensible 48 kHz 6 channels")
            << wavBytes({.tag = 0xfffe, .channels = 6, .rate = 48000, .bits = 24, .fmtSize = 40}) << SoundKind::Wav
            << 48000 << 6;
        QTest::newRow("mp3 MPEG-1 44.1 kHz joint stereo") << mp3Frame() << SoundKind::Mp3 << 44100 << 2;
        // 0x94 has sample rate index 1, which is 48 kHz in MPEG-1, and the top two bits of 0xc4
        // are 11, one channel.
        QTest::newRow("mp3 MPEG-1 48 kHz mono") << QByteArray("\xff\xfb\x94\xc4", 4) + frameBody << SoundKind::Mp3
                                                << 48000 << 1;
        QTest::newRow("mp3 MPEG-1 32 kHz dual channel") << QByteArray("\xff\xfb\x98\x84", 4) + frameBody
                                                        << SoundKind::Mp3 << 32000 << 2;
        // The same rate index 0 as at 44.1 kHz, but 0xf3 has version bits 10, which halves the
        // rate.
        QTest::newRow("mp3 MPEG-2 22.05 kHz stereo") << QByteArray("\xff\xf3\x90\x04", 4) + frameBody
                                                     << SoundKind::Mp3 << 22050 << 2;
        QTest::newRow("mp3 MPEG-2 16 kHz mono after ID3")
            << id3Tag(30) + QByteArray("\xff\xf3\x98\xc4", 4) + frameBody << SoundKind::Mp3 << 16000 << 1;
        // 0xe3 has version bits 00, so only the first 11 bits of the header are ones. A search for
        // 12 set bits would pass over this frame.
        QTest::newRow("mp3 MPEG-2.5 11.025 kHz mono") << QByteArray("\xff\xe3\x90\xc4", 4) + frameBody
                                                      << SoundKind::Mp3 << 11025 << 1;
        QTest::newRow("mp3 MPEG-2.5 8 kHz stereo") << QByteArray("\xff\xe3\x98\x44", 4) + frameBody
                                                   << SoundKind::Mp3 << 8000 << 2;
        QTest::newRow("midi: the synthesiser chooses") << midiBytes(0, 1) << SoundKind::Midi << 0 << 0;
        // A refused file gives zeros throughout, even though this header still holds a usable
        // rate.
        QTest::newRow("refused: nothing") << wavBytes({.channels = 0}) << SoundKind::Unknown << 0 << 0;
    }
    void formats()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(SoundKind, kind);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const SoundFormat format = soundFormatOf(buffer);
        QCOMPARE(format.kind, kind);
        QCOMPARE(format.rate, rate);
        QCOMPARE(format.channels, channels);
    }

    // The program ships the tune as an MP3 file at the synthesiser's rate;
    // its MIDI source stays with the tools.
    void shippedTune()
    {
        // The path comes from the build as a string literal, so this test needs the real file to
        // be in place.
        QFile tune(QStringLiteral(ZORELAN_SHIPPED_TUNE));
        QVERIFY(tune.open(QIODevice::ReadOnly));
        const SoundFormat format = soundFormatOf(tune);
        QCOMPARE(format.kind, SoundKind::Mp3);
        QCOMPARE(format.rate, 22050);
        QCOMPARE(format.channels, 2);

        QFile source(QStringLiteral(ZORELAN_TUNE_MIDI));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(soundKindOf(source), SoundKind::Midi);
    }
};

// Runs under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestMciCheck)
#include "tst_mcicheck.moc"
