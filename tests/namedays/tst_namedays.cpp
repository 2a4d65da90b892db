// SPDX-License-Identifier: GPL-3.0-or-later
#include "namedays/namedays.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace namedays;

namespace {

// Tests the reader of a Windows-1251 text file that holds one line per day, "dd.mm names", and the
// label that shows the names. The helpers build such files and write them to a temporary folder;
// the reader then gets a path and a date, so no result depends on the clock. It hands back whether
// a line matched, that line and the last line read, and namesCaption turns the matched line into
// the text shown. Key presses are replayed on a plain label state without a window. The last tests
// compare the shipped file with its UTF-8 twin, line by line and then day by day.
QByteArray cp1251(const QString &text)
{
    // What encode() returns is converted to bytes only by the return statement and refers to the
    // encoder until then, so the encoder needs a name and must live to the end of the function.
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QString dayMonth(QDate date)
{
    // Both parts have two digits, as in the file, so 7 January gives "07.01". In Qt formats MM is
    // the month; mm would be minutes.
    return date.toString(QStringLiteral("dd.MM"));
}

// The names a generated file gives a day, so a caption tells which line matched.
QString namesOf(QDate date)
{
    return QStringLiteral("Святые дня ") + dayMonth(date);
}

// One line per day of the leap year 2024 (the file holds no year), in date
// order, optionally without 29.02 or with 29.02 moved to the end.
enum class LeapDay { Absent, InPlace, Last };

// Gives 365 lines for Absent and 366 otherwise. The lines go through cp1251() because the reader
// decodes that code page; the line end is added as raw bytes.
QByteArray yearFile(LeapDay leapDay, const QByteArray &lineEnd = "\r\n")
{
    QByteArray bytes;
    QByteArray leapLine;
    // 2024 is used because a common year would never pass 29.02. The loop ends when the day after
    // 31.12 falls in 2025.
    for (QDate date(2024, 1, 1); date.year() == 2024; date = date.addDays(1)) {
        const QByteArray line = cp1251(dayMonth(date) + QLatin1Char(' ') + namesOf(date)) + lineEnd;
        if (date.month() == 2 && date.day() == 29) {
            if (leapDay == LeapDay::InPlace)
                bytes += line;
            else if (leapDay == LeapDay::Last)
                leapLine = line;
            // Skips the common append below. Without it 29.02 would stand in its place in all
            // three forms, and twice for InPlace.
            continue;
        }
        bytes += line;
    }
    // leapLine is still empty unless the form is Last, so the other two forms gain nothing here.
    return bytes + leapLine;
}

QByteArray repeatedLine(const QByteArray &line, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += line;
    return bytes;
}

// False if the file cannot be opened or takes fewer bytes than given. The file is closed when the
// QFile goes out of scope, so a reader can open it as soon as this returns.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList utf8Lines(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty list, which the callers catch by comparing the number of
    // lines.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // Text that ends in CR LF splits into one empty piece too many: "a\r\nb\r\n" gives "a", "b"
    // and "". Without this the 366 lines of the shipped file would count as 367.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// What badFiles() puts where the names file should be. The first six give the reader no text to
// match, while the last three are real files with a line far longer than can be shown.
enum class BadFile { Missing, Folder, Unreadable, Pipe, Device, DanglingLink, HugeTodayLine, HugeLineThenToday, HugeLineNoEnd };

// One key event of a replayed sequence: pressed when down is true, released otherwise.
struct KeyStep {
    bool down;
    Qt::Key key;
};

// Differs from the 14 and 16 points that F10 sets, so a test can tell a label that was left alone
// from one that was changed and put back.
constexpr double DesignFontSize = 14.25;

} // namespace

// Lets test columns hold these types. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(BadFile)
Q_DECLARE_METATYPE(QList<KeyStep>)

class TestNameDays : public QObject {
    Q_OBJECT
private slots:
    // Expected values follow the file format: the names are positions 7 to 1506
    // of the last line, within the first 366, whose dd.mm is today in today's year.
    void readNameDays_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QDate>("today");
        // Kept apart from the caption, since a line that matches but has no names also gives an
        // empty caption.
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QString>("caption");

        const QDate jan7(2025, 1, 7);
        // The closing mark differs from the filler, so a caption that loses its last character or
        // shifts by one does not compare equal. With "07.01 " in front, the lines are 6 + 294 =
        // 300 and 6 + 1500 = 1506 characters long.
        const QString long294 = QString(293, QChar(u'ж')) + QStringLiteral("!");
        const QString shown1500 = QString(1499, QChar(u'ж')) + QStringLiteral("!");

        QTest::newRow("365 lines, 29.02 of a leap year") << yearFile(LeapDay::Absent) << QDate(2024, 2, 29) << false << "";
        QTest::newRow("365 lines, 28.02 of a leap year") << yearFile(LeapDay::Absent) << QDate(2024, 2, 28) << true
                                                         << namesOf(QDate(2024, 2, 28));
        QTest::newRow("365 lines, 01.03 of a leap year") << yearFile(LeapDay::Absent) << QDate(2024, 3, 1) << true
                                                         << namesOf(QDate(2024, 3, 1));
        QTest::newRow("365 lines, last line read again at the end") << yearFile(LeapDay::Absent) << QDate(2024, 12, 31)
                                                                    << true << namesOf(QDate(2024, 12, 31));
        QTest::newRow("366 lines, 29.02 of a leap year") << yearFile(LeapDay::InPlace) << QDate(2024, 2, 29) << true
                                                         << namesOf(QDate(2024, 2, 29));
        QTest::newRow("366 lines, 01.01 of a leap year") << yearFile(LeapDay::InPlace) << QDate(2024, 1, 1) << true
                                                         << namesOf(QDate(2024, 1, 1));
        // 29.02 comes after 01.03 here, so a 29.02 read as 1 March would win.
        QTest::newRow("common year, 29.02 line last, 01.03") << yearFile(LeapDay::Last) << QDate(2025, 3, 1) << true
                                                             << namesOf(QDate(2025, 3, 1));
        QTest::newRow("common year, 29.02 line last, 28.02") << yearFile(LeapDay::Last) << QDate(2025, 2, 28) << true
                                                             << namesOf(QDate(2025, 2, 28));
        // 29.02 is no day of 2025. It must be passed over, not carried on to 1 March.
        QTest::newRow("common year, only a 29.02 line") << QByteArray("29.02 x\r\n") << QDate(2025, 3, 1) << false << "";
        QTest::newRow("bare LF") << yearFile(LeapDay::InPlace, "\n") << QDate(2024, 7, 12) << true
                                 << namesOf(QDate(2024, 7, 12));
        QTest::newRow("CR LF and LF mixed") << QByteArray("06.01 a\n07.01 b\r\n08.01 c\n") << jan7 << true << "b";

        // The names would begin at position 7, past the end of this line and the next. Both still
        // count as today's line, with nothing to show.
        QTest::newRow("line of 5 characters") << QByteArray("07.01\r\n") << jan7 << true << "";
        QTest::newRow("line of 6 characters") << QByteArray("07.01 \r\n") << jan7 << true << "";
        QTest::newRow("line of 7 characters") << QByteArray("07.01 x\r\n") << jan7 << true << "x";
        QTest::newRow("line of 300 characters") << QByteArray("07.01 ") + cp1251(long294) + "\r\n" << jan7 << true
                                                << long294;
        QTest::newRow("line of 1506 characters") << QByteArray("07.01 ") + cp1251(shown1500) + "\r\n" << jan7 << true
                                                 << shown1500;
        // The question mark is character 1507, the first one past what is shown.
        QTest::newRow("line of 1507 characters, the last cut")
            << QByteArray("07.01 ") + cp1251(shown1500) + "?\r\n" << jan7 << true << shown1500;
        // Position 6 is skipped without a look at what stands there.
        QTest::newRow("separator is any character") << QByteArray("07.01-Names\r\n") << jan7 << true << "Names";

        QTest::newRow("two lines with today's date, the later wins")
            << QByteArray("07.01 first\r\n08.01 other\r\n07.01 second\r\n09.01 other\r\n") << jan7 << true << "second";
        QTest::newRow("no line for today") << QByteArray("06.01 a\r\n08.01 b\r\n") << jan7 << false << "";
        QTest::newRow("same day of another month") << QByteArray("07.02 a\r\n01.07 b\r\n") << jan7 << false << "";
        // Only "07.01 names" counts. 32.01 and 07.13 are no days, a comma is not the dot, 7.1 and
        // 07.1x lack a digit, and the leading space moves the date out of its place. The bad line
        // after the match must not undo it.
        QTest::newRow("lines that are no date passed over")
            << QByteArray("ab.cd x\r\n\r\n32.01 x\r\n07,01 x\r\n7.1 x\r\n07.1x\r\n 07.01 x\r\n07.01 names\r\n07.13 y\r\n")
            << jan7 << true << "names";
        QTest::newRow("only lines that are no date")
            << QByteArray("07-01 x\r\n7.1 x\r\n0.701 x\r\n07 01 x\r\n") << jan7 << false << "";

        // A valid date that is not today, so these lines use up the count without matching.
        const QByteArray filler("08.01 filler\r\n");
        // 365 fillers put today's line at number 366, the last one read; one filler more in the
        // next row puts it out of reach.
        QTest::newRow("line 366 is read") << repeatedLine(filler, 365) + "07.01 names\r\n" << jan7 << true << "names";
        QTest::newRow("line 367 is never read") << repeatedLine(filler, 366) + "07.01 names\r\n" << jan7 << false << "";
        QTest::newRow("a match past 366 does not win")
            << "07.01 first\r\n" + repeatedLine(filler, 365) + "07.01 late\r\n" << jan7 << true << "first";

        QTest::newRow("empty file") << QByteArray() << jan7 << false << "";
        QTest::newRow("only line ends") << QByteArray("\r\n\n\r\n") << jan7 << false << "";
        QTest::newRow("no final line end") << QByteArray("06.01 a\r\n07.01 names") << jan7 << true << "names";
        // The length is given because a byte array made from a plain C string would end at the
        // NUL: 7 bytes up to "a", then the NUL, "b", CR and LF make 11.
        QTest::newRow("NUL bytes in the names") << QByteArray("07.01 a\0b\r\n", 11) << jan7 << true
                                                << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("NUL line before today's") << QByteArray("\0\0\0\0\0\0\0\r\n07.01 x\r\n", 16) << jan7 << true
                                                 << "x";
        // The NUL takes the place of the dot and pushes the rest along, so the first five
        // characters are not a date.
        QTest::newRow("NUL in the date") << QByteArray("07\0.01 x\r\n", 10) << jan7 << false << "";
        // Windows-1251 written out byte by byte: C8 EE E0 ED ED is "Иоанн".
        QTest::newRow("Windows-1251 bytes") << QByteArray("07.01 \xC8\xEE\xE0\xED\xED\r\n") << jan7 << true
                                            << QStringLiteral("Иоанн");
    }
    void readNameDays()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QDate, today);
        QFETCH(bool, matched);
        QFETCH(QString, caption);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("name.txt"));
        QVERIFY(writeFile(path, bytes));

        // The namespace is spelled out because inside the class the bare name means the test slot,
        // which hides the function.
        const NameDayResult result = namedays::readNameDays(path, today);
        QCOMPARE(result.matched, matched);
        QCOMPARE(namesCaption(result.TodayNamesLine), caption);
        // The returned line must itself carry today's date. A line without one falls back to an
        // invalid QDate, which does not equal today, so it fails as well.
        if (matched)
            QCOMPARE(namedays::lineDate(result.TodayNamesLine, today.year()).value_or(QDate()), today);
        else
            QCOMPARE(result.TodayNamesLine, QString());
    }

    // At the end of the file the last line stays in NameLine.
    void nameLineKeepsTheLastLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("name.txt"));
        QVERIFY(writeFile(path, "01.01 a\r\n02.01 b\r\n03.01 c\r\n"));
        // Today is the first line's date, so the matched line and the last line differ and cannot
        // be mistaken for each other.
        const NameDayResult result = namedays::readNameDays(path, QDate(2025, 1, 1));
        QCOMPARE(result.NameLine, QStringLiteral("03.01 c"));
        QCOMPARE(result.TodayNamesLine, QStringLiteral("01.01 a"));
    }

    // Whatever stands in the file's place, the reader returns without hanging
    // and with texts no longer than a line can show.
    void badFiles_data()
    {
        QTest::addColumn<BadFile>("kind");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QString>("caption");

        QTest::newRow("missing") << BadFile::Missing << false << "";
        QTest::newRow("a folder in its place") << BadFile::Folder << false << "";
        QTest::newRow("unreadable") << BadFile::Unreadable << false << "";
        QTest::newRow("a pipe in its place") << BadFile::Pipe << false << "";
        QTest::newRow("a link to an endless device") << BadFile::Device << false << "";
        QTest::newRow("a dangling link") << BadFile::DanglingLink << false << "";
        QTest::newRow("20 MB line with today's date") << BadFile::HugeTodayLine << true << QString(ShownLength, u'я');
        QTest::newRow("20 MB line, then today's") << BadFile::HugeLineThenToday << true << "names";
        QTest::newRow("20 MB line without a line end") << BadFile::HugeLineNoEnd << true << QString(ShownLength, u'я');
    }
    void badFiles()
    {
        QFETCH(BadFile, kind);
        QFETCH(bool, matched);
        QFETCH(QString, caption);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("name.txt"));
        // The file is a single byte repeated, so a caption cut at the right length is just that
        // many equal letters.
        const QByteArray huge(20 * 1024 * 1024, '\xFF'); // 'я' in Windows-1251
        switch (kind) {
        case BadFile::Missing:
            break;
        case BadFile::Folder:
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("name.txt")));
            break;
        case BadFile::Unreadable:
            // Root is not held back by permission bits, so the file would be read and the row
            // would fail for no fault of the reader.
            if (geteuid() == 0)
                QSKIP("root reads a file whatever its permissions");
            QVERIFY(writeFile(path, "07.01 names\r\n"));
            // An empty set of permissions takes reading away from the owner too. The temporary
            // folder can still be removed, since deleting a file depends on the folder's
            // permissions.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            break;
        case BadFile::Pipe:
            // An ordinary open of a pipe for reading waits for a writer, and none ever comes here.
            // The reader has to return without one.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
            break;
        case BadFile::Device:
            // The link leads to a device that gives zeros without end, so reading until the end of
            // the file would not finish.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            break;
        case BadFile::DanglingLink:
            // The link itself exists but its target is never created.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.txt")), path));
            break;
        case BadFile::HugeTodayLine:
            QVERIFY(writeFile(path, "07.01 " + huge + "\r\n08.01 other\r\n"));
            break;
        case BadFile::HugeLineThenToday:
            // The rest of the long line has to be dropped up to its line end. If it were taken as
            // further lines, the count of 366 would be used up before today's line.
            QVERIFY(writeFile(path, "06.01 " + huge + "\r\n07.01 names\r\n"));
            break;
        case BadFile::HugeLineNoEnd:
            QVERIFY(writeFile(path, "07.01 " + huge));
            break;
        }

        const NameDayResult result = namedays::readNameDays(path, QDate(2025, 1, 7));
        QCOMPARE(result.matched, matched);
        QCOMPARE(namesCaption(result.TodayNamesLine), caption);
        // Names shown at positions 7 to 1506 make this bound 7 - 1 + 1500 = 1506 characters. It
        // holds for both texts, so 20 MB are not carried along in either.
        QVERIFY(result.NameLine.size() <= NamesStart - 1 + ShownLength);
        QVERIFY(result.TodayNamesLine.size() <= NamesStart - 1 + ShownLength);
        // In this table the rows without a match are those where nothing could be read, so there
        // is no last line either.
        if (!matched)
            QCOMPARE(result.NameLine, QString());
    }

    // Reading stops at its limit, so no file is too large to be read at
    // start-up: today's line after 8 GB of one line is never reached.
    void readingStopsAtTheLimit()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("name.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("06.01 ") > 0);
        // The shift is done in 64 bits, since 8 << 30 is 2 to the power 33 and does not fit an
        // int.
        QVERIFY(file.resize(qint64(8) << 30));  // zero bytes that take no room on the disk
        // resize() leaves the position after the six bytes already written. Without this seek the
        // next write would land there, and today's line would be found near the start.
        QVERIFY(file.seek(file.size()));
        QVERIFY(file.write("\r\n07.01 names\r\n") > 0);
        // Puts the buffered end of the file on disk before the reader opens it for itself.
        file.close();
        const NameDayResult result = namedays::readNameDays(file.fileName(), QDate(2025, 1, 7));
        QVERIFY(!result.matched);
        // Shows that the start of the file was read, so the missing match comes from the limit and
        // not from a refusal to open the file.
        QVERIFY(result.NameLine.startsWith(QStringLiteral("06.01 ")));
    }

    // Every byte value but the line ends: the decoder gives one character per
    // byte, whether or not the code page assigns it.
    void bytesThatAreNotText()
    {
        QByteArray names;
        // The 256 values without CR and LF leave 254, well under the 1500 characters shown, so no
        // byte is lost to the cut.
        for (int byte = 0; byte < 256; ++byte) {
            if (byte != '\n' && byte != '\r')
                names.append(char(byte));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("name.txt"));
        QVERIFY(writeFile(path, "07.01 " + names + "\r\n"));
        const NameDayResult result = namedays::readNameDays(path, QDate(2025, 1, 7));
        QVERIFY(result.matched);
        const QString caption = namesCaption(result.TodayNamesLine);
        // One character per byte keeps positions in the decoded line equal to positions in the
        // file, on which the start of the names depends.
        QCOMPARE(caption.size(), names.size());
        // The bytes C0 to FF are the last 64 added and stand for the letters А to я in order.
        QVERIFY(caption.endsWith(QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя")));
    }

    // Dates are days of the given year; 2000 is a leap year, 2100 is not.
    void lineDate_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("expected");
        // An invalid QDate in the last column means that no date is expected.
        QTest::newRow("07.01") << "07.01 names" << 2025 << QDate(2025, 1, 7);
        QTest::newRow("only the date") << "31.12" << 2025 << QDate(2025, 12, 31);
        QTest::newRow("29.02 in 2024") << "29.02 x" << 2024 << QDate(2024, 2, 29);
        QTest::newRow("29.02 in 2000") << "29.02 x" << 2000 << QDate(2000, 2, 29);
        QTest::newRow("29.02 in 2025") << "29.02 x" << 2025 << QDate();
        QTest::newRow("29.02 in 2100") << "29.02 x" << 2100 << QDate();
        QTest::newRow("31.04") << "31.04 x" << 2025 << QDate();
        QTest::newRow("00.01") << "00.01 x" << 2025 << QDate();
        QTest::newRow("01.13") << "01.13 x" << 2025 << QDate();
        // The day comes first, so this asks for month 31.
        QTest::newRow("month first") << "12.31 x" << 2025 << QDate();
        QTest::newRow("empty") << "" << 2025 << QDate();
        QTest::newRow("letters") << "ab.cd x" << 2025 << QDate();
        QTest::newRow("date after position 5") << " 07.01 x" << 2025 << QDate();
    }
    void lineDate()
    {
        QFETCH(QString, line);
        QFETCH(int, year);
        QFETCH(QDate, expected);
        const std::optional<QDate> date = namedays::lineDate(line, year);
        // A missing date and an invalid one look the same in this comparison. The next line tells
        // them apart: the function must return no value, not an optional that holds an invalid
        // date.
        QCOMPARE(date.value_or(QDate()), expected);
        QCOMPARE(date.has_value(), expected.isValid());
    }

    void prayerIsTwoLinesJoinedByCrLf()
    {
        // Two pieces mean exactly one CR LF. The check for LF below rules out a further break made
        // by LF alone, which this split would not see.
        const QStringList lines = prayerText().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        QVERIFY(!lines.at(0).contains(QLatin1Char('\n')) && !lines.at(1).contains(QLatin1Char('\n')));
        QVERIFY(lines.at(0).endsWith(QStringLiteral("яко аз")));
        // The second line begins with a space, which is part of the text and must not be trimmed.
        QVERIFY(lines.at(1).startsWith(QStringLiteral(" усердно")));
    }

    void nameDayFileIsInTheProgramFolder()
    {
        // The folder has a non-Latin name to show that it is passed on unchanged.
        QCOMPARE(nameDayFilePath(QStringLiteral("/opt/Зорелан")), QStringLiteral("/opt/Зорелан/Data/name.txt"));
    }

    // Label113 starts as start-up left it: today's names, or empty, at the
    // design size. The release shows what start-up showed, up to 1500 characters.
    void f10Swap_data()
    {
        QTest::addColumn<QString>("todayNamesLine");
        QTest::addColumn<QList<KeyStep>>("steps");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("fontSize");

        const QString line300 = QStringLiteral("07.01 ") + QString(293, u'ж') + QStringLiteral("!");
        // 1594 letters of names are more than the 1500 shown, so restoring the label without the
        // cut would be noticed.
        const QString line1600 = QStringLiteral("07.01 ") + QString(1594, u'ж');
        const QString names294 = line300.mid(6);
        const KeyStep f10Down{true, Qt::Key_F10};
        const KeyStep f10Up{false, Qt::Key_F10};

        QTest::newRow("F10 down shows the prayer") << line300 << QList<KeyStep>{f10Down} << prayerText() << 14.0;
        // A held key sends repeated presses. They must leave the prayer as it is, with no toggling
        // back to the names.
        QTest::newRow("F10 held and repeated") << line300 << QList<KeyStep>{f10Down, f10Down, f10Down, f10Down}
                                               << prayerText() << 14.0;
        QTest::newRow("F10 released: names at 16 pt") << line300 << QList<KeyStep>{f10Down, f10Down, f10Up}
                                                      << names294 << 16.0;
        QTest::newRow("F10 released: as many characters as start-up")
            << line1600 << QList<KeyStep>{f10Down, f10Up} << line1600.mid(6, 1500) << 16.0;
        // Only the release of F10 brings the names back.
        QTest::newRow("another key released while the prayer shows")
            << line300 << QList<KeyStep>{f10Down, {false, Qt::Key_F11}, {false, Qt::Key_F9}} << prayerText() << 14.0;
        QTest::newRow("another key pressed") << line300 << QList<KeyStep>{{true, Qt::Key_F9}, {true, Qt::Key_F11}}
                                             << names294 << DesignFontSize;
        // Without the prayer on show there is nothing to undo, so even the size stays at 14.25 and
        // does not become 16.
        QTest::newRow("F10 released without a press") << line300 << QList<KeyStep>{f10Up} << names294 << DesignFontSize;
        QTest::newRow("released twice") << line300 << QList<KeyStep>{f10Down, f10Up, f10Up} << names294 << 16.0;
        QTest::newRow("pressed again after the release") << line300 << QList<KeyStep>{f10Down, f10Up, f10Down}
                                                         << prayerText() << 14.0;
        // With no line for today the prayer gives way to an empty label, yet the size still
        // changes to 16.
        QTest::newRow("no match: empty at 16 pt") << QString() << QList<KeyStep>{f10Down, f10Up} << QString() << 16.0;
    }
    void f10Swap()
    {
        QFETCH(QString, todayNamesLine);
        QFETCH(QList<KeyStep>, steps);
        QFETCH(QString, caption);
        QFETCH(double, fontSize);
        // Built as start-up builds it, from the cut caption. keyUp is given the whole line again
        // because by then the caption holds the prayer and the names cannot be taken from it.
        NamesLabelState label{namesCaption(todayNamesLine), DesignFontSize};
        for (const KeyStep &step : steps) {
            if (step.down)
                keyDown(step.key, label);
            else
                keyUp(step.key, label, todayNamesLine);
        }
        QCOMPARE(label.caption, caption);
        QCOMPARE(label.fontSize, fontSize);
    }

    // The file that ships: 366 CR LF lines in Windows-1251, one for each day of
    // a leap year, the same text as its UTF-8 twin.
    void shippedFileFormat()
    {
        QFile file(QStringLiteral(SHIPPED_NAME_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        // Split at LF alone, so that each CR stays on its line and can be checked below. The final
        // line end leaves one empty piece, which takeLast() removes before the count.
        QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.size(), LinesRead);

        const QStringList twin = utf8Lines(QStringLiteral(SHIPPED_NAME_UTF8_FILE));
        QCOMPARE(twin.size(), LinesRead);
        QStringDecoder decoder("windows-1251");
        // The code page is looked up by name, and Qt may be built without it. This fails here
        // rather than as a puzzling difference in the text.
        QVERIFY(decoder.isValid());
        QSet<QDate> days;
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray line = lines.at(i);
            // Checked before the last byte is cut off; otherwise a line ended by LF alone would
            // lose a character of its text. Lines are numbered from 1 in the message.
            QVERIFY2(line.endsWith('\r'), qPrintable(QStringLiteral("line %1 lacks CR").arg(i + 1)));
            line.chop(1);
            QVERIFY(!line.contains('\r') && !line.contains('\0'));
            const QString text = decoder.decode(line);
            QVERIFY(!decoder.hasError());
            QCOMPARE(text, twin.at(i));
            // A leap year, so that the 29.02 line counts as a date.
            const std::optional<QDate> day = namedays::lineDate(text, 2024);
            QVERIFY2(day.has_value(), qPrintable(text));
            // With 366 lines, all of them days of 2024 and none repeated, each day of that year
            // has exactly one line.
            QVERIFY2(!days.contains(*day), qPrintable(text));
            days.insert(*day);
            // The reader takes any character here, but the shipped file keeps to a space.
            QCOMPARE(text.at(5), QLatin1Char(' '));
            // Each day has some names, and none is so long that its end would be cut when shown.
            QVERIFY(text.size() > NamesStart && text.size() <= NamesStart - 1 + ShownLength);
        }
        QCOMPARE(days.size(), 366);
    }

    // Every day of a leap and a common year finds its own line in the shipped file.
    void shippedFileEveryDay()
    {
        QHash<QString, QString> lineOfDay;
        for (const QString &line : utf8Lines(QStringLiteral(SHIPPED_NAME_UTF8_FILE)))
            lineOfDay.insert(line.left(5), line);
        // A repeated date would replace the earlier entry and leave fewer than 366, and an
        // unreadable twin would leave none.
        QCOMPARE(lineOfDay.size(), 366);
        // The leap year needs the 29.02 line and the common year must pass over it. Together that
        // is 366 + 365 = 731 readings of the file.
        for (int year : {2024, 2025}) {
            for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
                const NameDayResult result = namedays::readNameDays(QStringLiteral(SHIPPED_NAME_FILE), date);
                QVERIFY2(result.matched, qPrintable(date.toString(Qt::ISODate)));
                // The whole line is compared, not the caption. That works because no shipped line
                // is longer than the reader keeps.
                QCOMPARE(result.TodayNamesLine, lineOfDay.value(dayMonth(date)));
            }
        }
    }
};

// The label is tested as plain state, so QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestNameDays)
#include "tst_namedays.moc"
