// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design.h"
#include "calendar/monthgrid.h"
#include "calendar/yearview.h"
#include "namedays/namedays.h"
#include "windowfixture.h"

#include <QTest>
#include <QTimeZone>

namespace {

QDateTime at(QDate day, QTime time = QTime(12, 0))
{
    return QDateTime(day, time);
}

// One line per day, in the Windows Cyrillic code page as the file ships.
QByteArray nameDayFile()
{
    QByteArray bytes;
    for (QDate day(2027, 1, 1); day.year() <= 2028; day = day.addDays(1))
        bytes += day.toString(QStringLiteral("dd.MM")).toLatin1() + " names of " + day.toString(Qt::ISODate).toLatin1()
                 + "\r\n";
    return bytes;
}

// Everything the day decides, as text: every cell of the twelve months, the
// date line, the banner and the names.
QStringList dayLook(app::Form1 &form)
{
    QStringList look;
    for (int month = 1; month <= 12; ++month) {
        for (int cell = 0; cell < 37; ++cell) {
            const runtime::Label &label = *form.dayCells(month).at(cell);
            look << QStringLiteral("%1/%2 \"%3\" %4 %5 \"%6\"")
                        .arg(month)
                        .arg(cell)
                        .arg(label.caption())
                        .arg(label.foreColor(), 6, 16, QLatin1Char('0'))
                        .arg(label.borderStyle())
                        .arg(label.toolTipText());
        }
    }
    // Where a label without text stands shows nowhere.
    for (int number : {app::design::DateLabel, app::design::BannerLabel, app::design::NamesLabel}) {
        const runtime::Label &label = form.label(number);
        look << QStringLiteral("Label%1 \"%2\" %3 %4")
                    .arg(number)
                    .arg(label.caption())
                    .arg(label.fontSize())
                    .arg(label.caption().isEmpty() ? QString() : QString::number(label.left()));
    }
    return look;
}

// A window shown on `now`, its twelve fills done.
struct ShownWindow {
    WindowFixture fixture;

    explicit ShownWindow(QDateTime now) : fixture(std::move(now))
    {
        fixture.addFile(QStringLiteral("Data/name.txt"), nameDayFile());
        fixture->Load();
        fixture->showAndStart();
        finishFills();
    }

    // The ticks of the fills still running, one after another as their
    // timers would give them (a fill stops its timer when it is done).
    void finishFills()
    {
        for (int month = 1; month <= 12; ++month) {
            for (int tick = 0; tick < 100 && fixture->timer(month).isActive(); ++tick)
                fixture->fillTick(month);
            QVERIFY(!fixture->timer(month).isActive());
        }
    }

    // The clock moves to `now`, and the window hears of it as from a notice.
    void moveClock(QDateTime now)
    {
        fixture.clock.set(std::move(now));
        fixture->dayWatcher().recheck();
        finishFills();
    }
};

} // namespace

class TestDayChange : public QObject {
    Q_OBJECT
private slots:
    // Left open while the day changes, the window shows what a window started
    // on the new day shows: today's frame, colour and tooltip moved, the old
    // day back to its ordinary look with its holiday marks, the date line,
    // the banner and the names of the new day; on 1 January the grid of the
    // new year.
    void followsTheDay_data()
    {
        QTest::addColumn<QDateTime>("before");
        QTest::addColumn<QDateTime>("after");
        const QTime lastMoment(23, 59, 59, 900);
        const QTime justAfter(0, 0, 0, 100);
        QTest::newRow("midnight in mid-month, 15 to 16 March")
            << at(QDate(2027, 3, 15), lastMoment) << at(QDate(2027, 3, 16), justAfter);
        QTest::newRow("midnight at a month's end, 30 April to 1 May")
            << at(QDate(2027, 4, 30), lastMoment) << at(QDate(2027, 5, 1), justAfter);
        QTest::newRow("28 to 29 February 2028") << at(QDate(2028, 2, 28), lastMoment) << at(QDate(2028, 2, 29), justAfter);
        QTest::newRow("6 to 7 January, Christmas") << at(QDate(2027, 1, 6), lastMoment) << at(QDate(2027, 1, 7), justAfter);
        QTest::newRow("12 to 13 July, after Peter and Paul")
            << at(QDate(2027, 7, 12), lastMoment) << at(QDate(2027, 7, 13), justAfter);
        QTest::newRow("New Year, 31 December 2027 to 1 January 2028")
            << at(QDate(2027, 12, 31), lastMoment) << at(QDate(2028, 1, 1), justAfter);
        QTest::newRow("the clock back by five days") << at(QDate(2027, 3, 15)) << at(QDate(2027, 3, 10));
        QTest::newRow("the clock forward by nine days") << at(QDate(2027, 3, 15)) << at(QDate(2027, 3, 24));
        QTest::newRow("the clock back over New Year") << at(QDate(2028, 1, 2)) << at(QDate(2027, 12, 30));
        const QDateTime lateEvening(QDate(2027, 3, 15), QTime(22, 30), QTimeZone::utc());
        QTest::newRow("a time zone three hours east") << lateEvening << lateEvening.toOffsetFromUtc(3 * 3600);
    }
    void followsTheDay()
    {
        QFETCH(QDateTime, before);
        QFETCH(QDateTime, after);
        ShownWindow running(before);
        QCOMPARE(running.fixture->Today, before.date());
        running.moveClock(after);
        QCOMPARE(running.fixture->Today, after.date());

        ShownWindow fresh(after);
        QCOMPARE(dayLook(*running.fixture), dayLook(*fresh.fixture));
    }

    // While the grid shows another year, the day's change leaves it alone;
    // once that year becomes this year, it fills again with today's mark.
    void anotherYearOnTheScreen()
    {
        ShownWindow running(at(QDate(2027, 12, 30), QTime(23, 59, 59)));
        app::Form1 &form = *running.fixture;
        form.showYear(2028);
        running.finishFills();
        const QStringList grid2028 = dayLook(form).mid(0, 12 * 37);
        running.moveClock(at(QDate(2027, 12, 31), QTime(0, 0, 1)));
        QCOMPARE(dayLook(form).mid(0, 12 * 37), grid2028);
        QCOMPARE(form.label(app::design::DateLabel).caption(), QStringLiteral("31.12.2027"));
        QVERIFY(form.label(app::design::ShownYearLabel).visible());

        running.moveClock(at(QDate(2028, 1, 1), QTime(0, 0, 1)));
        QCOMPARE(form.shownYear(), 2028);
        QVERIFY(!form.label(app::design::ShownYearLabel).visible());
        ShownWindow fresh(at(QDate(2028, 1, 1), QTime(0, 0, 1)));
        QCOMPARE(dayLook(form), dayLook(*fresh.fixture));
    }

    // On a new year the movable feasts are those of the new year: Easter of
    // 2028 is 16 April.
    void easterOfTheNewYear()
    {
        ShownWindow running(at(QDate(2027, 12, 31), QTime(23, 59, 59)));
        running.moveClock(at(QDate(2028, 1, 1), QTime(0, 0, 1)));
        running.moveClock(at(QDate(2028, 4, 16), QTime(0, 0, 1)));
        QCOMPARE(running.fixture->label(app::design::BannerLabel).caption(), QStringLiteral("Пасха"));
        QCOMPARE(running.fixture->dayCells(2).at(calendar::dayCell(calendar::firstWeekdayOfMonth(2028, 2), 29))
                     ->caption(),
                 QStringLiteral("29"));
    }

    // After a month-name click, the day that stops being today takes the
    // colour the click chose, like the days around it.
    void oldDayKeepsTheChosenColour()
    {
        ShownWindow running(at(QDate(2027, 3, 10), QTime(23, 59, 59)));  // a Wednesday
        app::Form1 &form = *running.fixture;
        running.fixture.random = SequenceRandom({0.15f});  // palette entry 2, green
        QTest::mouseClick(&form, Qt::LeftButton, {}, form.label(29).pixelRect().center());
        const runtime::Rgb chosen = form.dayCells(3).at(0)->foreColor();
        running.moveClock(at(QDate(2027, 3, 11), QTime(0, 0, 1)));
        const int w = calendar::firstWeekdayOfMonth(2027, 3);
        const runtime::Label &oldDay = *form.dayCells(3).at(calendar::dayCell(w, 10));
        QCOMPARE(oldDay.foreColor(), chosen);
        QCOMPARE(oldDay.borderStyle(), 0);
        // Cheesefare week is 8 to 14 March 2027.
        QCOMPARE(oldDay.toolTipText(), QStringLiteral("Сырная седмица"));
        const runtime::Label &newDay = *form.dayCells(3).at(calendar::dayCell(w, 11));
        QCOMPARE(newDay.foreColor(), runtime::Blue);
        QCOMPARE(newDay.toolTipText(), QStringLiteral("Сегодня 11.03.2027\nСырная седмица"));
    }

    // Today's worked Saturday says so after today's line; once it stops being
    // today it gets its own look back, in the weekday colour; a month-name click keeps it in the colour it chose.
    void workedSaturdayAfterToday()
    {
        ShownWindow running(at(QDate(2024, 11, 2), QTime(23, 59, 59)));
        app::Form1 &form = *running.fixture;
        const int w = calendar::firstWeekdayOfMonth(2024, 11);
        const runtime::Label &worked = *form.dayCells(11).at(calendar::dayCell(w, 2));
        const runtime::Rgb weekday = form.dayCells(11).at(calendar::dayCell(w, 5))->foreColor();
        QCOMPARE(worked.toolTipText(), QStringLiteral("Сегодня 02.11.2024\nРабочий день (выходной перенесён на 30 апреля)\n"
                                                      "Сокращённый рабочий день"));
        QVERIFY(worked.cornerDot());
        running.moveClock(at(QDate(2024, 11, 3), QTime(0, 0, 1)));
        QCOMPARE(worked.foreColor(), weekday);
        QCOMPARE(worked.borderStyle(), 0);
        QCOMPARE(worked.toolTipText(),
                 QStringLiteral("Рабочий день (выходной перенесён на 30 апреля)\nСокращённый рабочий день"));
        QCOMPARE(form.dayCells(11).at(calendar::dayCell(w, 4))->foreColor(), runtime::Red);

        running.fixture.random = SequenceRandom({0.15f});  // palette entry 2, green
        const app::design::PanelDesign &november = app::design::Panels[10];
        QTest::mouseClick(&form, Qt::LeftButton, {}, form.label(november.nameLabel).pixelRect().center());
        const runtime::Rgb chosen = form.dayCells(11).at(calendar::dayCell(w, 5))->foreColor();
        QVERIFY(chosen != weekday);
        QCOMPARE(worked.foreColor(), chosen);
        QCOMPARE(form.dayCells(11).at(calendar::dayCell(w, 4))->foreColor(), runtime::Red);
        QVERIFY(form.label(november.nameLabel).toolTipText().endsWith(
            QStringLiteral("21 рабочий день, 9 выходных и праздничных; 167 часов при 40-часовой неделе")));
    }

    // While F10 holds the prayer, the prayer stays; its release brings the
    // new day's names.
    void prayerHeldOverMidnight()
    {
        ShownWindow running(at(QDate(2027, 3, 15), QTime(23, 59, 59)));
        app::Form1 &form = *running.fixture;
        QTest::keyPress(&form, Qt::Key_F10);
        running.moveClock(at(QDate(2027, 3, 16), QTime(0, 0, 1)));
        QCOMPARE(form.label(app::design::NamesLabel).caption(), namedays::prayerText());
        QTest::keyRelease(&form, Qt::Key_F10);
        QCOMPARE(form.label(app::design::NamesLabel).caption(), QStringLiteral("names of 2027-03-16"));
    }

    // Without a notice, the timer armed at start-up brings midnight by itself.
    void midnightWithoutANotice()
    {
        ShownWindow running(at(QDate(2027, 3, 15), QTime(23, 59, 59, 700)));
        running.fixture.clock.set(at(QDate(2027, 3, 16), QTime(0, 0, 0, 200)));
        QTRY_COMPARE_WITH_TIMEOUT(running.fixture->label(app::design::DateLabel).caption(), QStringLiteral("16.03.2027"),
                                  3000);
    }

    // The date line is one line in every locale, centred on the canvas.
    void dateLineOnOneLine_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *name : {"C", "ru_RU", "en_US", "de_DE", "fi_FI", "ja_JP", "ar_EG", "hi_IN"})
            QTest::newRow(name) << name;
    }
    void dateLineOnOneLine()
    {
        QFETCH(QString, locale);
        WindowFixture window(at(QDate(2027, 12, 31)), QLocale(locale));
        app::Form1 &form = *window;
        form.Load();
        qint16 year = 0;
        form.LeapYear(year, QDate(2027, 12, 31));
        const runtime::Label &date = form.label(app::design::DateLabel);
        QVERIFY(!date.caption().isEmpty());
        QCOMPARE(date.height(), float(std::ceil(QFontMetricsF(date.shownFont()).height()) * form.twipsPerPixel()));
        QCOMPARE(date.left(), app::design::CanvasWidth / 2 - date.width() / 2);
    }
};

QTEST_MAIN(TestDayChange)
#include "tst_daychange.moc"
