// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdayfile.h"

#include <QTemporaryDir>
#include <QTest>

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
        QTest::newRow("no year") << QByteArray("<calendar><days/></calendar>") << QStringLiteral("«»");
        QTest::newRow("day 13.01") << calendarOf("2027", "<day d=\"13.01\" t=\"1\"/>") << QStringLiteral("«13.01»");
        QTest::newRow("29 February of a common year") << calendarOf("2027", "<day d=\"02.29\" t=\"1\"/>")
                                                      << QStringLiteral("«02.29»");
        QTest::newRow("day with a sign") << calendarOf("2027", "<day d=\"+1.01\" t=\"1\"/>") << QStringLiteral("«+1.01»");
        QTest::newRow("no type") << calendarOf("2027", "<day d=\"01.01\"/>") << QStringLiteral("тип дня «»");
        QTest::newRow("type 4") << calendarOf("2027", "<day d=\"01.01\" t=\"4\"/>") << QStringLiteral("тип дня «4»");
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

        LoadedWorkYear loaded = loadWorkYear(2027);
        QVERIFY(loaded.problems.isEmpty());
        QVERIFY(loaded.year.decreeMissing());

        write(system, calendarOf("2027", "<day d=\"01.11\" t=\"1\" f=\"01.02\"/>"));
        write(home, "<calendar year=\"2027\"><days><day d=\"01.11\"");
        loaded = loadWorkYear(2027);
        QCOMPARE(loaded.problems.size(), 1);
        QVERIFY(loaded.problems.first().startsWith(home.filePath(QStringLiteral("zorelan/workdays/2027.xml")) + QStringLiteral(": ")));
        QCOMPARE(loaded.year.day(QDate(2027, 1, 11)).kind, DayKind::MovedDayOff);

        write(home, calendarOf("2027", "<day d=\"01.12\" t=\"1\" f=\"01.02\"/>"));
        loaded = loadWorkYear(2027);
        QVERIFY(loaded.problems.isEmpty());
        QCOMPARE(loaded.year.day(QDate(2027, 1, 11)).kind, DayKind::WorkingDay);
        QCOMPARE(loaded.year.day(QDate(2027, 1, 12)).kind, DayKind::MovedDayOff);

        // Another year's file changes nothing of 2026.
        QCOMPARE(loadWorkYear(2026).year.day(QDate(2026, 1, 9)).kind, DayKind::MovedDayOff);
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }
};

QTEST_APPLESS_MAIN(TestWorkdayFile)
#include "tst_workdayfile.moc"
