// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/filelookup.h"
#include "system/regularfile.h"
#include "runtime/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Opening with WriteOnly truncates, so a second call on the same path replaces the old bytes;
// readRegularFileLimit uses that to empty its file. The bytes are flushed when the local QFile
// goes out of scope, before a caller opens the path for reading. A failed QVERIFY here marks the
// test as failed but returns only from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each _data slot feeds the test slot of the same name, which runs once per row. Files live in a
// QTemporaryDir local to the slot, so rows cannot see each other's files and nothing is left
// behind.
class TestFiles : public QObject {
    Q_OBJECT
private slots:
    // Listing order: names compared without regard to case, as a Windows disk
    // lists them; only regular files count.
    void firstMatch_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one file") << QStringList{"velmar.mid"} << "velmar.mid";
        // No match is an empty name; QString compares null and empty as equal, so either passes.
        QTest::newRow("none") << QStringList{"other.mid"} << "";
        QTest::newRow("capitals match the wildcard") << QStringList{"VELMAR.MID"} << "VELMAR.MID";
        // bak comes before mid and txt although it is written last, so the order of creation plays
        // no part.
        QTest::newRow("txt sorts first") << QStringList{"velmar.mid", "velmar.txt", "velmar.bak"} << "velmar.bak";
        QTest::newRow("mid before wav") << QStringList{"velmar.wav", "velmar.mid"} << "velmar.mid";
        QTest::newRow("case ignored in order") << QStringList{"velmar.wav", "VELMAR.MP3"} << "VELMAR.MP3";
        // The dot in the pattern is literal: a bare "velmar" does not match "velmar.*".
        QTest::newRow("no extension") << QStringList{"velmar"} << "";
        // The whole name has to match: one name has an extra letter before the dot, the other one
        // before the prefix.
        QTest::newRow("prefix only") << QStringList{"velmarx.mid", "avelmar.mid"} << "";
    }
    void firstMatch()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString &name : files)
            writeFile(dir.filePath(name), "x");
        QCOMPARE(runtime::firstMatchingFile(dir.path(), QStringLiteral("velmar.*")), expected);
    }

    void firstMatchSkipsFolders()
    {
        QTemporaryDir dir;
        // The folder's name sorts ahead of velmar.mid, so it would be the answer if folders
        // counted.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("velmar.aaa")));
        writeFile(dir.filePath(QStringLiteral("velmar.mid")), "x");
        QCOMPARE(runtime::firstMatchingFile(dir.path(), QStringLiteral("velmar.*")), QStringLiteral("velmar.mid"));
        // A folder that does not exist gives an empty name, the same as a folder with no match.
        QCOMPARE(runtime::firstMatchingFile(dir.filePath(QStringLiteral("missing")), QStringLiteral("velmar.*")),
                 QString());
    }

    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("CR LF") << QByteArray("01.01 a\r\n02.01 b\r\n") << QStringList{"01.01 a", "02.01 b"};
        QTest::newRow("bare LF") << QByteArray("01.01 a\n02.01 b\n") << QStringList{"01.01 a", "02.01 b"};
        QTest::newRow("no final line end") << QByteArray("01.01 a\r\n02.01 b") << QStringList{"01.01 a", "02.01 b"};
        // An empty line in the middle counts, but the line end closing the file does not start
        // another one.
        QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        QTest::newRow("Windows-1251") << QByteArray("\xc8\xe2\xe0\xed\r\n") << QStringList{QString::fromUtf8("Иван")};
        // Of the 30 letters the first 10 are kept and the other 20 dropped up to the line end, so
        // "next" still arrives as a line of its own.
        QTest::newRow("cut at the limit") << QByteArray(30, 'x') + "\r\nnext\r\n"
                                          << QStringList{QString(10, 'x'), "next"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void readsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.txt"));
        writeFile(path, bytes);
        // Lines are cut at 10 characters; the 1024-byte limit is well above every row's size and
        // plays no part here.
        runtime::AnsiLineReader reader(10, 1024);
        QVERIFY(reader.open(path));
        QStringList lines;
        QString line = QStringLiteral("unchanged");
        while (reader.readLine(line))
            lines.append(line);
        QCOMPARE(lines, expected);
        // A read past the end leaves the target as it was.
        const QString last = line;
        // The loop already ended on a failed read, so this one checks that reading on after the
        // end keeps failing.
        QVERIFY(!reader.readLine(line));
        QCOMPARE(line, last);
        reader.close();
    }

    // Nothing past the byte limit is read: the line that reaches past it is
    // the last one, and a long line's skipped rest stops there too.
    void readingStopsAtTheLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        // With a limit of 8 bytes, "aaaa" and its LF take 5, so the next line is still begun and
        // comes back whole, though its last letter is byte 9. By then 10 bytes are used and "cccc"
        // is not returned.
        QTest::newRow("short lines") << QByteArray("aaaa\nbbbb\ncccc\ndddd\n") << QStringList{"aaaa", "bbbb"};
        QTest::newRow("a long line's rest") << QByteArray(20000, 'x') + "\nnext\n" << QStringList{QString(10, 'x')};
    }
    void readingStopsAtTheLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.txt"));
        writeFile(path, bytes);
        runtime::AnsiLineReader reader(10, 8);
        QVERIFY(reader.open(path));
        QStringList lines;
        QString line;
        while (reader.readLine(line))
            lines.append(line);
        QCOMPARE(lines, expected);
    }

    // Only a regular file opens; whatever else stands in its place is
    // skipped at once, without waiting for a writer or opening a device.
    void onlyRegularFilesOpen_data()
    {
        // A kind is either a label handled in the test's if chain or an absolute path used as it
        // stands. A label the chain does not know creates nothing at name.txt, which is how
        // "missing" works.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("link to a regular file") << "link" << true;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("link to a FIFO") << "link to fifo" << false;
        QTest::newRow("device") << "/dev/zero" << false;
        QTest::newRow("link to a device") << "link to device" << false;
        QTest::newRow("dangling link") << "dangling" << false;
        QTest::newRow("a file where a folder should be") << "under a file" << false;
    }
    void onlyRegularFilesOpen()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("name.txt"));
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a
        // plain open would hang the test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The contents are the same as the "file" row's, so one readAll comparison serves both
        // rows that open.
        writeFile(dir.filePath(QStringLiteral("real.txt")), "01.01 a\r\n");
        if (kind == "file")
            writeFile(path, "01.01 a\r\n");
        else if (kind == "link")
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.txt")), path));
        else if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("name.txt")));
        else if (kind == "fifo")
            path = fifo;
        else if (kind == "link to fifo")
            QVERIFY(QFile::link(fifo, path));
        else if (kind.startsWith('/'))
            path = kind;
        else if (kind == "link to device")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == "dangling")
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.txt")), path));
        else if (kind == "under a file")
            path = dir.filePath(QStringLiteral("real.txt/name.txt"));

        QFile file;
        // The three ways in, openRegularFile, readRegularFile and AnsiLineReader::open, must give
        // the same answer for every kind. After a refusal the caller's QFile is left closed.
        QCOMPARE(sys::openRegularFile(file, path), opens);
        QCOMPARE(file.isOpen(), opens);
        if (opens)
            QCOMPARE(file.readAll(), QByteArray("01.01 a\r\n"));
        // The regular file has 9 bytes, far below 100, so the size limit cannot be what decides.
        QCOMPARE(sys::readRegularFile(path, 100).has_value(), opens);
        runtime::AnsiLineReader reader(10, 1024);
        QCOMPARE(reader.open(path), opens);
    }

    // A file larger than the limit reads as none; one at the limit reads whole.
    void readRegularFileLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture"));
        writeFile(path, QByteArray(100, 'p'));
        QCOMPARE(sys::readRegularFile(path, 100).value_or(QByteArray()), QByteArray(100, 'p'));
        QVERIFY(!sys::readRegularFile(path, 99).has_value());
        writeFile(path, QByteArray());
        // The "none" fallback tells an empty file, which has a value of zero bytes, from a refused
        // one.
        QCOMPARE(sys::readRegularFile(path, 100).value_or(QByteArray("none")), QByteArray());
    }

    // A reader whose open failed can still be asked for a line: it returns false and leaves the
    // target alone.
    void missingOrFolderReadsNothing()
    {
        QTemporaryDir dir;
        runtime::AnsiLineReader reader(10, 1024);
        QVERIFY(!reader.open(dir.filePath(QStringLiteral("missing.txt"))));
        QVERIFY(!reader.open(dir.path()));
        QString line = QStringLiteral("kept");
        QVERIFY(!reader.readLine(line));
        QCOMPARE(line, QStringLiteral("kept"));
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
