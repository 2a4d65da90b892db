// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdayfile.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace calendar;

namespace {

QByteArray calendarOf(const char *year, const char *days)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<calendar year=\"") + year + "\" lang=\"ru\">\n<days>\n" + days
           + "\n</days>\n</calendar>\n";
}

} // namespace

class TestWorkdayFile : public QObject {
    Q_OBJECT
private slots:
    void aFileReplacesTheYear()
    {
        QString error;
        const std::optional<WorkYear> year = parseWorkdayFile(
            calendarOf("2027", "<day d=\"01.01\" t=\"1\" h=\"1\"/><day d=\"01.11\" t=\"1\" f=\"01.02\"/>"
                               "<day d=\"02.20\" t=\"2\"/><day d=\"02.22\" t=\"1\" f=\"02.20\"/><day d=\"04.30\" t=\"2\"/>"),
            2027, error);
        QVERIFY2(year, qPrintable(error));
        QCOMPARE(year->day(QDate(2027, 1, 1)).kind, DayKind::Holiday);
        QCOMPARE(year->day(QDate(2027, 1, 11)).kind, DayKind::MovedDayOff);
        QCOMPARE(year->day(QDate(2027, 1, 11)).movedDate, QDate(2027, 1, 2));
        const WorkDay worked = year->day(QDate(2027, 2, 20));
        QCOMPARE(worked.kind, DayKind::WorkingWeekend);
        QVERIFY(worked.shortened);
        QCOMPARE(worked.movedDate, QDate(2027, 2, 22));
        QCOMPARE(year->day(QDate(2027, 4, 30)).kind, DayKind::ShortenedDay);
        // What the file does not list is a holiday, a weekday or a weekend
        // day, whatever moves the rules would have made.
        QCOMPARE(year->day(QDate(2027, 5, 3)).kind, DayKind::WorkingDay);
        QCOMPARE(year->day(QDate(2027, 5, 1)).kind, DayKind::Holiday);
        QCOMPARE(year->day(QDate(2027, 5, 2)).kind, DayKind::DayOff);
        QVERIFY(!year->decreeMissing());
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("это не XML");
        QTest::newRow("not XML") << QByteArray("01.01;1\n01.02;1\n") << QStringLiteral("это не XML");
        QTest::newRow("cut short") << calendarOf("2027", "<day d=\"01.01\" t=\"1\"/>").left(70)
                                   << QStringLiteral("это не XML");
        QTest::newRow("another root") << QByteArray("<year n=\"2027\"/>") << QStringLiteral("не <calendar>");
        QTest::newRow("another year") << calendarOf("2026", "") << QStringLiteral("«2026»");
        QTest::newRow("year with spaces") << calendarOf(" 2027 ", "") << QStringLiteral("« 2027 »");
        QTest::newRow("year with a sign") << calendarOf("+2027", "") << QStringLiteral("«+2027»");
        QTest::newRow("year with a leading zero") << calendarOf("02027", "") << QStringLiteral("«02027»");
        QTest::newRow("no year") << QByteArray("<calendar><days/></calendar>") << QStringLiteral("«»");
        QTest::newRow("day 13.01") << calendarOf("2027", "<day d=\"13.01\" t=\"1\"/>") << QStringLiteral("«13.01»");
        QTest::newRow("29 February of a common year") << calendarOf("2027", "<day d=\"02.29\" t=\"1\"/>")
                                                      << QStringLiteral("«02.29»");
        QTest::newRow("day with a sign") << calendarOf("2027", "<day d=\"+1.01\" t=\"1\"/>") << QStringLiteral("«+1.01»");
        QTest::newRow("no type") << calendarOf("2027", "<day d=\"01.01\"/>") << QStringLiteral("тип дня «»");
        QTest::newRow("type 5") << calendarOf("2027", "<day d=\"01.01\" t=\"5\"/>") << QStringLiteral("тип дня «5»");
        QTest::newRow("type 11") << calendarOf("2027", "<day d=\"01.01\" t=\"11\"/>") << QStringLiteral("тип дня «11»");
        QTest::newRow("non-working by no decree") << calendarOf("2027", "<day d=\"01.11\" t=\"4\" n=\"7\"/>")
                                                  << QStringLiteral("указ «7» не назван");
        QTest::newRow("non-working on a Saturday")
            << calendarOf("2027", "</days><decrees><decree n=\"7\" title=\"указ\"/></decrees><days>"
                                  "<day d=\"01.16\" t=\"4\" n=\"7\"/>")
            << QStringLiteral("не будний день");
        QTest::newRow("a decree with no title") << calendarOf("2027", "<decree n=\"7\"/>") << QStringLiteral("указ «7»");
        QTest::newRow("shortened by 2") << calendarOf("2027", "<decree n=\"7\" title=\"указ\"/>"
                                                              "<day d=\"01.11\" t=\"4\" n=\"7\" s=\"2\"/>")
                                        << QStringLiteral("сокращение «2»");
        // Counted before the XML reader sees them: it compares one element's
        // attributes pairwise.
        QByteArray wide = "<day d=\"01.01\" t=\"1\"";
        for (int i = 0; i < 15; ++i)
            wide += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("17 attributes on one day") << calendarOf("2027", wide + "/>") << QStringLiteral("файл слишком сложен");
        QTest::newRow("601 elements") << calendarOf("2027", QByteArray("<x/>").repeated(597)) << QStringLiteral("слишком сложен");
        QTest::newRow("a quote in a comment hides nothing")
            << calendarOf("2027", "<!-- \" -->" + wide + "/>") << QStringLiteral("слишком сложен");
        QTest::newRow("bad move") << calendarOf("2027", "<day d=\"01.11\" t=\"1\" f=\"1.2\"/>")
                                  << QStringLiteral("перенос «1.2»");
    }
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!parseWorkdayFile(bytes, 2027, error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY(!error.contains(QLatin1Char('\n')));
    }

    // The user's folder first; a bad file there is reported and the next taken;
    // with no good file the program's own year stands.
    void theDataFolders()
    {
        QTemporaryDir home;
        QTemporaryDir system;
        for (const QTemporaryDir *dir : {&home, &system})
            QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("zorelan/workdays")));
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_DIRS", system.path().toLocal8Bit());
        auto write = [](const QTemporaryDir &dir, const QByteArray &bytes) {
            QFile file(dir.filePath(QStringLiteral("zorelan/workdays/2027.xml")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };

        LoadedWorkYear loaded = loadWorkYear(2027, {});
        QVERIFY(loaded.problems.isEmpty());
        QVERIFY(loaded.year.decreeMissing());

        write(system, calendarOf("2027", "<day d=\"01.11\" t=\"1\" f=\"01.02\"/>"));
        write(home, "<calendar year=\"2027\"><days><day d=\"01.11\"");
        loaded = loadWorkYear(2027, {});
        QCOMPARE(loaded.problems.size(), 1);
        QVERIFY(loaded.problems.first().startsWith(home.filePath(QStringLiteral("zorelan/workdays/2027.xml")) + QStringLiteral(": ")));
        QCOMPARE(loaded.year.day(QDate(2027, 1, 11)).kind, DayKind::MovedDayOff);

        write(home, calendarOf("2027", "<day d=\"01.12\" t=\"1\" f=\"01.02\"/>"));
        loaded = loadWorkYear(2027, {});
        QVERIFY(loaded.problems.isEmpty());
        QCOMPARE(loaded.year.day(QDate(2027, 1, 11)).kind, DayKind::WorkingDay);
        QCOMPARE(loaded.year.day(QDate(2027, 1, 12)).kind, DayKind::MovedDayOff);

        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    // Each shipped year is known from its file; the rules hold past the last
    // year any folder has a file for, and nothing is known before it.
    void knownYears_data()
    {
        QTest::addColumn<QStringList>("shippedYears");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("decreeMissing");
        QTest::newRow("a shipped year") << QStringList{"2025", "2026"} << 2026 << true << false;
        QTest::newRow("past the last") << QStringList{"2025", "2026"} << 2027 << true << true;
        QTest::newRow("a gap before the last") << QStringList{"2024", "2026"} << 2025 << false << false;
        QTest::newRow("before the first") << QStringList{"2025", "2026"} << 2012 << false << false;
        QTest::newRow("no files: the rules from 2013") << QStringList{} << 2020 << true << true;
    }
    void knownYears()
    {
        QFETCH(QStringList, shippedYears);
        QFETCH(int, year);
        QFETCH(bool, known);
        QFETCH(bool, decreeMissing);
        QTemporaryDir empty;
        QTemporaryDir shippedFolder;
        qputenv("XDG_DATA_HOME", empty.path().toLocal8Bit());
        qputenv("XDG_DATA_DIRS", empty.path().toLocal8Bit());
        for (const QString &shippedYear : shippedYears) {
            QFile source(QStringLiteral(ZORELAN_WORKDAYS_DIR "/%1.xml").arg(shippedYear));
            QVERIFY(source.copy(shippedFolder.filePath(shippedYear + QStringLiteral(".xml"))));
        }
        const LoadedWorkYear loaded = loadWorkYear(year, {shippedFolder.path()});
        QVERIFY(loaded.problems.isEmpty());
        QCOMPARE(loaded.year.known(), known);
        QCOMPARE(loaded.year.decreeMissing(), decreeMissing);
        if (known && !decreeMissing && year == 2026)
            QCOMPARE(loaded.year.day(QDate(2026, 1, 9)).kind, DayKind::MovedDayOff);
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    // Whatever stands in a year's place and is no readable file of a fitting
    // size gives one line naming it and why; the next place is taken.
    void unreadablePlaces_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("это каталог");
        QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("это именованный канал");
        QTest::newRow("a device") << QStringLiteral("device") << QStringLiteral("это устройство");
        QTest::newRow("a symlink loop") << QStringLiteral("loop") << QStringLiteral("слишком много символических ссылок");
        QTest::newRow("a dangling symlink") << QStringLiteral("dangling") << QStringLiteral("нет такого файла");
        QTest::newRow("a file of 200 KB") << QStringLiteral("large") << QStringLiteral("файл больше 64 КБ");
    }
    void unreadablePlaces()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir home;
        QTemporaryDir shippedFolder;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("zorelan/workdays")));
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_DIRS", shippedFolder.path().toLocal8Bit());
        const QString place = home.filePath(QStringLiteral("zorelan/workdays/2026.xml"));
        const QByteArray native = QFile::encodeName(place);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(place));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), place));
        } else if (kind == QLatin1String("loop")) {
            QVERIFY(QFile::link(place, place));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(home.filePath(QStringLiteral("nothing")), place));
        } else {
            QFile large(place);
            QVERIFY(large.open(QIODevice::WriteOnly));
            large.write(calendarOf("2026", "") + QByteArray(200 * 1024, ' '));
        }
        QVERIFY(QFile::copy(QStringLiteral(ZORELAN_WORKDAYS_DIR "/2026.xml"), shippedFolder.filePath(QStringLiteral("2026.xml"))));
        const LoadedWorkYear loaded = loadWorkYear(2026, {shippedFolder.path()});
        QCOMPARE(loaded.problems.size(), 1);
        QVERIFY2(loaded.problems.first().startsWith(place + QStringLiteral(": ")), qPrintable(loaded.problems.first()));
        QVERIFY2(loaded.problems.first().contains(reason), qPrintable(loaded.problems.first()));
        QCOMPARE(loaded.year.day(QDate(2026, 1, 9)).kind, DayKind::MovedDayOff);
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }
};

QTEST_APPLESS_MAIN(TestWorkdayFile)
#include "tst_workdayfile.moc"
