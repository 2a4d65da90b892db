// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design.h"
#include "namedays/namedays.h"
#include "runtime/scale.h"
#include "windowfixture.h"

#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>
#include <QtEndian>
#include <QTest>

#include <sys/stat.h>

namespace {

QDateTime at(int year, int month, int day, QTime time = QTime(12, 0))
{
    return QDateTime(QDate(year, month, day), time);
}

void runFill(app::Form1 &form, int month, int ticks = 37)
{
    for (int i = 0; i < ticks; ++i)
        form.fillTick(month);
}

// Each cell of the twelve months as the user sees it.
QStringList cellLooks(app::Form1 &form)
{
    QStringList looks;
    for (int month = 1; month <= 12; ++month) {
        for (int cell = 0; cell < 37; ++cell) {
            const runtime::Label &label = *form.dayCells(month).at(cell);
            looks << QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
                         .arg(month)
                         .arg(cell)
                         .arg(label.caption())
                         .arg(label.foreColor(), 6, 16, QLatin1Char('0'))
                         .arg(label.borderStyle())
                         .arg(label.cornerDot())
                         .arg(label.toolTipText());
        }
    }
    return looks;
}

QStringList captions(app::Form1 &form, int month)
{
    QStringList texts;
    for (int cell = 0; cell < 37; ++cell)
        texts << form.dayCells(month).at(cell)->caption();
    return texts;
}

// Shows the window on a pinned date and waits for it.
bool showWindow(app::Form1 &form)
{
    form.resize(1024, 768);
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

QByteArray pictureBytes(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A small PNG whose header claims 40000 by 40000 pixels: decoding it would
// need 6 GB.
QByteArray hugePng()
{
    QByteArray bytes = pictureBytes(QSize(1, 1), "PNG");
    const int ihdr = bytes.indexOf("IHDR");
    qToBigEndian<quint32>(40000, bytes.data() + ihdr + 4);
    qToBigEndian<quint32>(40000, bytes.data() + ihdr + 8);
    // The chunk's CRC-32 covers its type and data (17 bytes).
    quint32 crc = 0xffffffffu;
    for (int i = ihdr; i < ihdr + 17; ++i) {
        crc ^= quint8(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    qToBigEndian<quint32>(~crc, bytes.data() + ihdr + 17);
    return bytes;
}

// Cyan over its upper three quarters and noise below, cut inside the noise:
// a decoder that takes it shows the cyan and greys the rest.
QByteArray cutJpeg()
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    quint32 seed = 1;
    for (int y = 225; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 8);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.left(bytes.size() * 9 / 10);
}

QPoint centreOf(const runtime::Control &control)
{
    return control.pixelRect().center();
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    // The fill through the window's own labels, tick by tick, on 6 March 2025
    // (a Thursday; 1 March is a Saturday, so w = 6).
    void fillTickByTick()
    {
        WindowFixture window(at(2025, 3, 6));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(form.label(114).caption().isEmpty());

        form.fillTick(3);
        QStringList texts = captions(form, 3);
        for (int cell = 0; cell <= 4; ++cell)
            QVERIFY2(texts[cell].isEmpty(), "cells before the 1st are emptied on the first tick");
        QCOMPARE(texts[5], QStringLiteral("6"));   // still ahead of the fill: design number
        QCOMPARE(texts[36], QString());            // after the 31st, which goes in cell 35
        QCOMPARE(texts[35], QStringLiteral("36")); // day 31 is still ahead
        QVERIFY(form.label(114).caption().isEmpty());  // only February writes the date line

        runFill(form, 3, 36);
        texts = captions(form, 3);
        QCOMPARE(texts[5], QStringLiteral("1"));
        QCOMPARE(texts[35], QStringLiteral("31"));
        QCOMPARE(texts[36], QString());
        const runtime::Label &today = *form.dayCells(3).at(10);
        QCOMPARE(today.caption(), QStringLiteral("6"));
        QCOMPARE(today.borderStyle(), 1);
        QCOMPARE(today.foreColor(), runtime::Blue);
        QCOMPARE(today.toolTipText(), QStringLiteral("Сегодня 06.03.2025\nВеликий пост"));
        QCOMPARE(form.dayCells(3).at(5)->foreColor(), runtime::Red);

        // Another month's cell holding 6 gets no frame.
        runFill(form, 4);
        QCOMPARE(form.dayCells(4).at(6)->caption(), QStringLiteral("6"));
        QCOMPARE(form.dayCells(4).at(6)->borderStyle(), 0);

        form.fillTick(2);
        QCOMPARE(form.label(114).caption(), QStringLiteral("06.03.2025"));
        QCOMPARE(form.LeapYearYear, qint16(2025));
    }

    // LeapYear takes the year of the tick's today, answers -1 for a leap year and
    // 0 otherwise, and writes the date line in the locale's short form with
    // four digits for the year, whatever the locale's own year width.
    void leapYear_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("dateLine");
        QTest::newRow("2000") << QDate(2000, 2, 29) << "ru_RU" << -1 << "29.02.2000";
        QTest::newRow("2024") << QDate(2024, 12, 31) << "ru_RU" << -1 << "31.12.2024";
        QTest::newRow("2400") << QDate(2400, 1, 1) << "ru_RU" << -1 << "01.01.2400";
        QTest::newRow("1900") << QDate(1900, 3, 1) << "ru_RU" << 0 << "01.03.1900";
        QTest::newRow("2023") << QDate(2023, 6, 15) << "ru_RU" << 0 << "15.06.2023";
        QTest::newRow("2100") << QDate(2100, 2, 28) << "ru_RU" << 0 << "28.02.2100";
        QTest::newRow("American short date") << QDate(2026, 1, 5) << "en_US" << 0 << "1/5/2026";
    }
    void leapYear()
    {
        QFETCH(QDate, today);
        QFETCH(QString, locale);
        QFETCH(int, result);
        QFETCH(QString, dateLine);
        WindowFixture window(QDateTime(today, QTime(12, 0)), QLocale(locale));
        app::Form1 &form = *window;
        qint16 year = 0;
        QCOMPARE(form.LeapYear(year, today), result);
        QCOMPARE(int(year), today.year());
        QCOMPARE(form.label(114).caption(), dateLine);
        // February's fill follows it: day 29 only in a leap year.
        form.Load();
        for (int tick = 0; tick < 37; ++tick)
            form.fillTick(2);
        const int w = QDate(today.year(), 2, 1).dayOfWeek();
        QCOMPARE(form.dayCells(2).at(w + 27)->caption(), result ? QStringLiteral("29") : QString());
    }

    void todayOnAWeekend()
    {
        WindowFixture window(at(2025, 3, 9));  // a Sunday
        app::Form1 &form = *window;
        form.Load();
        runFill(form, 3);
        const runtime::Label &today = *form.dayCells(3).at(13);
        QCOMPARE(today.caption(), QStringLiteral("9"));
        QCOMPARE(today.borderStyle(), 1);
        QCOMPARE(today.foreColor(), runtime::Red);
        QCOMPARE(today.toolTipText(), QStringLiteral("Сегодня 09.03.2025\nВеликий пост"));
    }

    // The window's thread held after a fill tick (the display taking a large
    // frame): the next timer event of each month writes the cells it owes,
    // and the fill ends with the first event at or after its 37th tick's
    // time, 36 ms after its first, the months as a fill on time leaves them.
    void lateFillTicks_data()
    {
        QTest::addColumn<int>("heldAfterTick");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<int>("endsAtMs");
        QTest::newRow("held 25 ms after the first tick") << 1 << 25 << 36;
        QTest::newRow("held 10 ms mid-fill") << 20 << 10 << 36;
        QTest::newRow("held 50 ms after the first tick") << 1 << 50 << 50;
    }
    void lateFillTicks()
    {
        QFETCH(int, heldAfterTick);
        QFETCH(int, heldMs);
        QFETCH(int, endsAtMs);
        // 1 July 2024: today in cell 0, the Navy Day on a Sunday, a leap February.
        WindowFixture onTime(at(2024, 7, 1));
        onTime->Load();
        for (int month = 1; month <= 12; ++month)
            runFill(*onTime, month);

        WindowFixture window(at(2024, 7, 1));
        app::Form1 &form = *window;
        form.Load();
        // Every event ends with each month at the cell its time has reached.
        int nowMs = 0;
        for (int event = 1;; ++event) {
            QVERIFY(nowMs <= endsAtMs);
            for (int month = 1; month <= 12; ++month)
                form.fillTick(month);
            for (int month = 1; month <= 12; ++month)
                QCOMPARE(form.fill[month - 1].CellNo, qint16(std::min(nowMs + 1, 37)));
            if (form.fill[11].CellNo == 37)
                break;
            const int step = event == heldAfterTick ? heldMs : 1;
            window.clock.elapse(std::chrono::milliseconds(step));
            nowMs += step;
        }
        QCOMPARE(nowMs, endsAtMs);
        QCOMPARE(cellLooks(form), cellLooks(*onTime));
        QCOMPARE(form.label(114).caption(), QStringLiteral("01.07.2024"));
    }

    // The twelve timers fill the whole year and switch themselves off.
    void timersFillTheYear()
    {
        WindowFixture window(at(2024, 7, 1));
        app::Form1 &form = *window;
        form.Load();
        form.showAndStart();
        for (int month = 1; month <= 12; ++month)
            QTRY_VERIFY_WITH_TIMEOUT(!form.timer(month).isActive(), 5000);
        QVERIFY(form.timer(13).isActive());
        // July 2024 starts on a Monday: its Sundays carry the fleet days.
        QCOMPARE(form.dayCells(7).at(0)->caption(), QStringLiteral("1"));
        QCOMPARE(form.dayCells(7).at(0)->borderStyle(), 1);
        QCOMPARE(form.dayCells(7).at(27)->toolTipText(), QStringLiteral("День Военно-Морского Флота"));
        QCOMPARE(form.dayCells(2).at(31)->caption(), QStringLiteral("29"));  // Thursday 1 Feb: w = 4
        QCOMPARE(form.label(114).caption(), QStringLiteral("01.07.2024"));
        form.close();
    }

    // A key closes the window when it produces a character. Some rows give
    // the text X gives the key, where QTest would give none.
    void exitKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("xText");
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << true << QString();
        QTest::newRow("digit") << int(Qt::Key_7) << 0 << true << QString();
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << true << QString();
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true << QString();
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << true << QString();
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << true << QString();
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << true << QString();
        QTest::newRow("F10") << int(Qt::Key_F10) << 0 << false << QString();
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << false << QString();
        QTest::newRow("cursor left") << int(Qt::Key_Left) << 0 << false << QString();
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << false << QString();
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0 << false << QString();
        QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << 0 << false << QString();
        QTest::newRow("Alt alone") << int(Qt::Key_Alt) << 0 << false << QString();
        // Delete types no character, and Alt or Meta (Super) with a key is a
        // shortcut, not typing.
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << false << QStringLiteral("\x7f");
        QTest::newRow("Alt+x") << int(Qt::Key_X) << int(Qt::AltModifier) << false << QString();
        QTest::newRow("Alt+Shift+x") << int(Qt::Key_X) << int(Qt::AltModifier | Qt::ShiftModifier) << false << QString();
        QTest::newRow("Ctrl+Alt+x") << int(Qt::Key_X) << int(Qt::ControlModifier | Qt::AltModifier) << false << QString();
        QTest::newRow("Super+x") << int(Qt::Key_X) << int(Qt::MetaModifier) << false << QString();
        QTest::newRow("Super alone") << int(Qt::Key_Super_L) << 0 << false << QString();
        QTest::newRow("Shift+x") << int(Qt::Key_X) << int(Qt::ShiftModifier) << true << QString();
    }
    void exitKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        QFETCH(QString, xText);
        WindowFixture window(at(2025, 3, 5));
        window.addFile(QStringLiteral("muz/velmar.mid"));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        if (xText.isEmpty())
            QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::sendKeyEvent(QTest::Click, &form, Qt::Key(key), xText, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(!form.isVisible(), closes);
        const QByteArray stop = R"(stop "muz\velmar.mid")";
        QByteArrayList expected{R"(play "muz\velmar.mid")"};
        if (closes)
            expected << stop << stop;  // once from the key, once from unloading
        QCOMPARE(window.commands, expected);
    }

    // Clicks close the window only on the bare background.
    void exitClicks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("withMusic");
        QTest::addColumn<bool>("closes");
        QTest::newRow("day cell") << "cell" << false << false;
        QTest::newRow("month name") << "Label11" << false << false;
        QTest::newRow("weekday header") << "Label3" << false << false;
        QTest::newRow("publisher line") << "Label1" << false << false;
        QTest::newRow("icon") << "Image4" << false << false;
        QTest::newRow("background") << "background" << false << true;
        QTest::newRow("feast banner on a day without a feast") << "Label115" << false << true;
        QTest::newRow("day cell, music playing") << "cell" << true << false;
        QTest::newRow("background, music playing") << "background" << true << true;
    }
    void exitClicks()
    {
        QFETCH(QString, target);
        QFETCH(bool, withMusic);
        QFETCH(bool, closes);
        WindowFixture window(at(2025, 3, 5));
        if (withMusic)
            window.addFile(QStringLiteral("muz/velmar.mp3"));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        QPoint point(560, 450);  // between the centre labels and the panels
        if (target == "cell")
            point = centreOf(*form.dayCells(1).at(8));
        else if (target == "Image4")
            point = centreOf(form.image(4));
        else if (target.startsWith("Label"))
            point = centreOf(form.label(target.mid(5).toInt()));
        QVERIFY(target != "background" || !form.controlAt(point));
        if (target == "Label115")
            QVERIFY(form.label(115).caption().isEmpty());
        QTest::mouseClick(&form, Qt::LeftButton, {}, point);
        QCOMPARE(!form.isVisible(), closes);
        QByteArrayList expected;
        if (withMusic)
            expected << R"(play "muz\velmar.mp3")";
        if (withMusic && closes)
            expected << R"(stop "muz\velmar.mp3")" << R"(stop "muz\velmar.mp3")";
        QCOMPARE(window.commands, expected);  // and never a command without music
    }

    // The music starts once the window has painted, not inside Load (here
    // no fill runs, so it starts at the paint). It starts once only.
    void musicStartsAfterTheFirstPaint()
    {
        WindowFixture window(at(2025, 3, 5));
        window.addFile(QStringLiteral("muz/velmar.mp3"));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(window.commands.isEmpty());
        QVERIFY(form.music.MusicFile.isEmpty());
        QVERIFY(showWindow(form));
        QTRY_COMPARE(window.commands, QByteArrayList{R"(play "muz\velmar.mp3")"});
        QCOMPARE(form.music.MusicFile, QStringLiteral("muz\\velmar.mp3"));
        form.repaint();
        QCOMPARE(window.commands.size(), 1);
    }

    // The window's icon and the cursors come once the window has painted, at
    // its scale, the size it was made at included (a 640 by 480 window never
    // changes its mapping), and follow a later change of scale.
    void iconAndCursorsAfterTheFirstPaint_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("cursorSide");
        QTest::addColumn<int>("doubledCursorSide");  // the window then twice as large
        QTest::newRow("the size it was made at") << QSize(640, 480) << 32 << 40;
        QTest::newRow("the design's screen") << QSize(1024, 768) << 32 << 64;
        QTest::newRow("twice the design") << QSize(2048, 1536) << 64 << 128;
    }
    void iconAndCursorsAfterTheFirstPaint()
    {
        QFETCH(QSize, size);
        QFETCH(int, cursorSide);
        QFETCH(int, doubledCursorSide);
        WindowFixture window(at(2025, 3, 5));
        app::Form1 &form = *window;
        form.Load();
        runtime::Label &january = form.label(app::design::Panels[0].nameLabel);
        QVERIFY(!january.cursor());
        form.resize(size);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(!form.windowIcon().isNull());
        QCOMPARE(form.windowIcon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(16, 16)}));
        QVERIFY(january.cursor());
        QCOMPARE(january.cursor()->pixmap().size(), QSize(cursorSide, cursorSide));
        const runtime::Picture &music = form.image(app::design::MusicPicture);
        QVERIFY(music.cursor());
        QVERIFY(music.cursor()->pixmap().toImage() != january.cursor()->pixmap().toImage());

        form.resize(size * 2);
        QCOMPARE(january.cursor()->pixmap().size(), QSize(doubledCursorSide, doubledCursorSide));
    }

    // Started as the program starts it, the music waits for the fill to
    // end; a key during the fill closes the window and no music starts.
    void musicWaitsForTheFill_data()
    {
        QTest::addColumn<bool>("keyDuringFill");
        QTest::newRow("left to fill") << false;
        QTest::newRow("closed while filling") << true;
    }
    void musicWaitsForTheFill()
    {
        QFETCH(bool, keyDuringFill);
        WindowFixture window(at(2025, 3, 5));
        window.addFile(QStringLiteral("muz/velmar.mp3"));
        app::Environment environment = window.environment();
        app::Form1 *shown = nullptr;
        QList<bool> fillingAtCommand;
        environment.mci = [&](const QByteArray &command) {
            window.commands.append(command);
            bool filling = false;
            for (int month = 1; shown && month <= 12; ++month)
                filling = filling || shown->timer(month).isActive();
            fillingAtCommand.append(filling);
            return 0;
        };
        app::Form1 form(environment);
        shown = &form;
        form.Load();
        form.showAndStart();
        QVERIFY(form.timer(1).isActive());
        if (keyDuringFill) {
            QTest::keyClick(&form, Qt::Key_Q);
            QVERIFY(!form.isVisible());
            QTest::qWait(200);
            QCOMPARE(window.commands, QByteArrayList{});
            return;
        }
        QTRY_COMPARE(window.commands, QByteArrayList{R"(play "muz\velmar.mp3")"});
        QCOMPARE(fillingAtCommand, QList<bool>{false});
        for (int month = 1; month <= 12; ++month)
            QVERIFY(!form.timer(month).isActive());
    }

    // After a double-click has hidden Image1, a click where it stood closes.
    void hiddenPictureLetsClicksThrough()
    {
        WindowFixture window(at(2025, 3, 5));
        window.addFile(QStringLiteral("muz/velmar.wav"));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        const QPoint point = centreOf(form.image(1));
        // A double-click as the window system delivers it.
        QTest::mouseClick(&form, Qt::LeftButton, {}, point);
        QTest::mouseDClick(&form, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, point);
        QVERIFY(!form.image(1).visible());
        QVERIFY(form.isVisible());
        QCOMPARE(window.commands.count(R"(play "muz\velmar.wav")"), 2);  // start-up and the first click
        QTest::mouseClick(&form, Qt::LeftButton, {}, point);
        QVERIFY(!form.isVisible());
    }

    // A double-click on the ship: the first click hides it, and the second
    // press, which lands on the bare background, is no click there. A click
    // after it is.
    void doubleClickOnTheShip()
    {
        WindowFixture window(at(2025, 3, 5));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        const QPoint point = centreOf(form.image(2));
        QTest::mouseClick(&form, Qt::LeftButton, {}, point);
        QVERIFY(!form.image(2).visible());
        QVERIFY(!form.controlAt(point));
        QTest::mouseDClick(&form, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, point);
        QVERIFY(form.isVisible());
        QTest::mouseClick(&form, Qt::LeftButton, {}, point);
        QVERIFY(!form.isVisible());
    }

    // F10 shows the prayer while held; its release brings back the names as
    // start-up showed them, at 16 points.
    void prayerWhileF10Held()
    {
        WindowFixture window(at(2025, 3, 5));
        const QByteArray names = QByteArray("05.03 ") + QByteArray(294, '\xe0');  // a line of 300
        window.addFile(QStringLiteral("Data/name.txt"), "04.03 other\r\n" + names + "\r\n");
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        runtime::Label &label113 = form.label(113);
        const QString shown = label113.caption();
        QCOMPARE(shown.size(), 294);
        QCOMPARE(form.TodayNamesLine.size(), 300);

        QTest::keyPress(&form, Qt::Key_F10);
        QCOMPARE(label113.caption(), namedays::prayerText());
        QCOMPARE(label113.fontSize(), 14.0);
        QTest::keyPress(&form, Qt::Key_F10, {}, -1);  // the key repeats while held
        QCOMPARE(label113.caption(), namedays::prayerText());
        QTest::keyRelease(&form, Qt::Key_F9);
        QCOMPARE(label113.caption(), namedays::prayerText());
        QTest::keyRelease(&form, Qt::Key_F10);
        QCOMPARE(label113.caption(), shown);
        QCOMPARE(label113.fontSize(), 16.0);
        QVERIFY(form.isVisible());
    }

    // The banner on 12 July, from start-up on: Peter and Paul at 20 points,
    // centred on that width. On 13 July it shows no feast, at the design
    // size; the colour a click chose stays.
    void bannerOnTwelfthJuly()
    {
        WindowFixture window(at(2025, 7, 12));
        app::Form1 &form = *window;
        form.Load();
        const runtime::Label &banner = form.label(115);
        QCOMPARE(banner.caption(), QStringLiteral("Святых первоверховных апостолов Петра и Павла"));
        QCOMPARE(banner.fontSize(), 20.0);
        QCOMPARE(banner.left(), app::design::CanvasWidth / 2 - banner.width() / 2);
        QCOMPARE(form.Today, QDate(2025, 7, 12));
        form.label(115).setForeColor(runtime::rgb(0, 128, 0));  // as a click left it

        window.clock.set(at(2025, 7, 13, QTime(0, 0, 1)));
        form.followDay(window.clock.today());
        QVERIFY(banner.caption().isEmpty());
        QCOMPARE(banner.fontSize(), 27.75);
        QCOMPARE(banner.foreColor(), runtime::rgb(0, 128, 0));
    }

    // Start-up names Easter from the first moment.
    void easterAtStartUp()
    {
        WindowFixture window(at(2025, 4, 20));
        app::Form1 &form = *window;
        form.Load();
        QCOMPARE(form.label(115).caption(), QStringLiteral("Пасха"));
    }

    void clockTick()
    {
        WindowFixture window(at(2025, 3, 5, QTime(9, 4, 5)));
        app::Form1 &form = *window;
        form.Load();
        form.Timer13();
        QCOMPARE(form.label(12).caption(), QStringLiteral("09:04:05"));
        form.label(12).setForeColor(runtime::rgb(128, 0, 128));
        window.clock.set(at(2025, 3, 5, QTime(9, 4, 6)));
        form.Timer13();
        QCOMPARE(form.label(12).caption(), QStringLiteral("09:04:06"));
        QCOMPARE(form.label(12).foreColor(), runtime::rgb(128, 0, 128));
    }

    // The header click paints the 84 weekday headers and nothing else.
    void headerClick()
    {
        WindowFixture window(at(2025, 3, 5));
        window.random = SequenceRandom({0.3f});  // palette entry 4
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        QHash<const runtime::Control *, runtime::Rgb> before;
        for (const auto &control : form.designOrder())
            if (control->kind() == runtime::ControlKind::Label)
                before[control.get()] = static_cast<const runtime::Label &>(*control).foreColor();
        QTest::mouseClick(&form, Qt::LeftButton, {}, centreOf(form.image(3)));
        QCOMPARE(form.ColorIndex, qint16(4));
        QSet<const runtime::Control *> headers;
        for (const app::design::PanelDesign &panel : app::design::Panels)
            for (int number : panel.headerLabels)
                headers.insert(&form.label(number));
        QCOMPARE(headers.size(), 84);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const auto &label = static_cast<const runtime::Label &>(*it.key());
            QCOMPARE(label.foreColor(), headers.contains(it.key()) ? runtime::rgb(128, 0, 0) : it.value());
        }
        QVERIFY(form.isVisible());
    }

    // A centre label's click paints that label alone.
    void singleLabelClick_data()
    {
        QTest::addColumn<int>("number");
        for (int number : {112, 113, 114, 115, 12})
            QTest::addRow("Label%d", number) << number;
    }
    void singleLabelClick()
    {
        QFETCH(int, number);
        WindowFixture window(at(2025, 7, 12));
        window.random = SequenceRandom({0.99999994f});  // the largest float below 1: entry 15
        app::Form1 &form = *window;
        form.Load();
        form.label(113).setCaption(QStringLiteral("имена"));
        form.Timer13();
        form.fillTick(2);  // February's first tick writes the date line
        QVERIFY(showWindow(form));
        const runtime::Rgb title = form.label(112).foreColor();
        QTest::mouseClick(&form, Qt::LeftButton, {}, centreOf(form.label(number)));
        QCOMPARE(form.label(number).foreColor(), runtime::rgb(255, 255, 255));
        if (number != 112)
            QCOMPARE(form.label(112).foreColor(), title);
        // The colour survives the clock's tick and the banner written again;
        // the banner keeps its 20 points.
        form.Timer13();
        form.showFeastBanner();
        QCOMPARE(form.label(number).foreColor(), runtime::rgb(255, 255, 255));
        QCOMPARE(form.label(115).fontSize(), 20.0);
    }

    // A month-name click during the fill leaves the fill to finish with the
    // right numbers.
    void monthClickDuringFill()
    {
        WindowFixture window(at(2025, 3, 5));
        window.random = SequenceRandom({0.1f});  // entry 1
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        runFill(form, 1, 10);
        QTest::mouseClick(&form, Qt::LeftButton, {}, centreOf(form.label(11)));
        QCOMPARE(form.fill[0].CellNo, qint16(10));
        runFill(form, 1, 27);
        QCOMPARE(form.fill[0].CellNo, qint16(37));
        // January 2025 begins on a Wednesday: w = 3.
        QStringList expected;
        for (int cell = 0; cell < 37; ++cell) {
            const int day = cell + 2 - 3;
            expected << (day >= 1 && day <= 31 ? QString::number(day) : QString());
        }
        QCOMPARE(captions(form, 1), expected);
        QCOMPARE(form.label(11).foreColor(), runtime::rgb(0, 0, 128));
    }

    // Every number from 1 to 116 (the shown-year label) names one label of the
    // window except the twelve day-cell arrays, whose cells only dayCells()
    // reaches.
    void singleLabelNumbers()
    {
        WindowFixture window(at(2025, 3, 5));
        app::Form1 &form = *window;
        QSet<int> cellArrays;
        for (const app::design::PanelDesign &panel : app::design::Panels)
            cellArrays.insert(panel.cellArray);
        QCOMPARE(cellArrays.size(), 12);
        for (int number = -1; number <= 120; ++number) {
            const bool single = number >= 1 && number <= 116 && !cellArrays.contains(number);
            QCOMPARE(app::design::isSingleLabel(number), single);
            if (single)
                QCOMPARE(form.label(number).name(), QStringLiteral("Label%1").arg(number));
        }
        QCOMPARE(form.dayCells(1).at(0)->name(), QStringLiteral("Label10(0)"));
    }

    // Dragging Image2 with the left button puts the grab point under the
    // release point; other buttons and drops over controls change nothing.
    void dragImage2_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("dropOn");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left, bare window") << int(Qt::LeftButton) << "background" << true;
        QTest::newRow("left, over a month name") << int(Qt::LeftButton) << "Label11" << false;
        QTest::newRow("left, over the banner") << int(Qt::LeftButton) << "Label112" << false;
        QTest::newRow("left, over another picture") << int(Qt::LeftButton) << "Image4" << false;
        QTest::newRow("right button") << int(Qt::RightButton) << "background" << false;
        QTest::newRow("middle button") << int(Qt::MiddleButton) << "background" << false;
    }
    void dragImage2()
    {
        QFETCH(int, button);
        QFETCH(QString, dropOn);
        QFETCH(bool, moves);
        WindowFixture window(at(2025, 3, 5));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        runtime::Picture &ship = form.image(2);
        const QRect start = ship.pixelRect();
        const QPoint grab = start.topLeft() + QPoint(10, 20);
        QPoint release(560, 450);
        if (dropOn == "Image4")
            release = centreOf(form.image(4));
        else if (dropOn.startsWith("Label"))
            release = centreOf(form.label(dropOn.mid(5).toInt()));
        QTest::mousePress(&form, Qt::MouseButton(button), {}, grab);
        QTest::mouseMove(&form, grab - QPoint(40, 40));
        QTest::mouseMove(&form, release);
        QTest::mouseRelease(&form, Qt::MouseButton(button), {}, release);
        QVERIFY(form.isVisible());
        QVERIFY(ship.visible());
        if (moves) {
            QCOMPARE(ship.pixelRect().topLeft(), release - QPoint(10, 20));
            QCOMPARE(form.controls().front(), &ship);  // sent to the back
        } else {
            QCOMPARE(ship.pixelRect(), start);
        }
        if (button != Qt::LeftButton) {
            QCOMPARE(form.drag.DragX, 0.0f);
            QCOMPARE(form.drag.DragY, 0.0f);
        }
    }

    // A plain click on Image2 hides it.
    void clickHidesImage2()
    {
        WindowFixture window(at(2025, 3, 5));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        QTest::mouseClick(&form, Qt::LeftButton, {}, centreOf(form.image(2)));
        QVERIFY(!form.image(2).visible());
        QVERIFY(form.isVisible());
    }

    // A bad background picture leaves the design picture, whatever the file
    // holds; either picture covers the whole screen, decoded at its size.
    void backgroundPicture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("usersPicture");
        QTest::newRow("missing") << "file" << QByteArray() << false;
        QTest::newRow("not a picture") << "file" << QByteArray("this is no picture\r\n") << false;
        QTest::newRow("truncated") << "file" << pictureBytes(QSize(40, 30), "JPG").left(200) << false;
        QTest::newRow("cut inside its pixels") << "file" << cutJpeg() << false;
        QTest::newRow("a PNG under the JPEG name") << "file" << pictureBytes(QSize(40, 30), "PNG") << true;
        QTest::newRow("a JPEG") << "file" << pictureBytes(QSize(64, 48), "JPG") << true;
        QTest::newRow("claims 40000 by 40000 pixels") << "file" << hugePng() << false;
        // A whole JPEG followed by zero bytes that take no room on the disk.
        QTest::newRow("a JPEG in a file of 40 MB") << "huge" << pictureBytes(QSize(64, 48), "JPG") << false;
        QTest::newRow("a FIFO") << "fifo" << QByteArray() << false;
        QTest::newRow("a folder") << "folder" << QByteArray() << false;
        QTest::newRow("a link to a device") << "device" << QByteArray() << false;
    }
    void backgroundPicture()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, usersPicture);
        WindowFixture window(at(2025, 3, 5));
        const QString path = window.folder.filePath(QStringLiteral("Data/velmar.jpg"));
        if (!bytes.isEmpty())
            window.addFile(QStringLiteral("Data/velmar.jpg"), bytes);
        if (kind == "huge")
            QVERIFY(QFile::resize(path, 40 << 20));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == "device")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        QCOMPARE(form.picture().deviceIndependentSize(), QSizeF(1024, 768));
        const QColor middle = form.picture().pixelColor(512, 384);
        // The user's pictures here are all cyan; the design picture is a seascape.
        QCOMPARE(qAbs(middle.red()) < 16 && middle.green() > 240 && middle.blue() > 240, usersPicture);
    }

    // The shipped picture shows from its large copy beside the program where
    // the window shows it larger than it is drawn, from its 1080 or 1440 copy
    // on the screen that shows that copy at its own size, stretched where the
    // copies are missing, and as it is on the design's screen; a user's own
    // picture of the same size always shows as it is.
    void shippedPictureOnLargerScreens_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<bool>("copies");
        QTest::addColumn<QString>("expectedFrom");
        const QString shipped = QStringLiteral(SHIPPED_PICTURE);
        const QString large = QStringLiteral(FINER_PICTURES_DIR "/velmar-4k.jpg");
        QTest::newRow("shipped, 1024 by 768") << QSize(1024, 768) << true << true << shipped;
        QTest::newRow("shipped, 1920 by 1080")
            << QSize(1920, 1080) << true << true << QStringLiteral(FINER_PICTURES_DIR "/velmar-1080.jpg");
        QTest::newRow("shipped, 2048 by 1152") << QSize(2048, 1152) << true << true << large;
        QTest::newRow("shipped, 2560 by 1440")
            << QSize(2560, 1440) << true << true << QStringLiteral(FINER_PICTURES_DIR "/velmar-1440.jpg");
        QTest::newRow("shipped, 1920 by 1080, its copies missing") << QSize(1920, 1080) << true << false << shipped;
        QTest::newRow("shipped, 3840 by 2160") << QSize(3840, 2160) << true << true << large;
        QTest::newRow("shipped, 800 by 600") << QSize(800, 600) << true << true << shipped;
        QTest::newRow("the user's, 1920 by 1080") << QSize(1920, 1080) << false << true << QString();
    }
    void shippedPictureOnLargerScreens()
    {
        QFETCH(QSize, window);
        QFETCH(bool, shipped);
        QFETCH(bool, copies);
        QFETCH(QString, expectedFrom);
        WindowFixture fixture(at(2025, 3, 5));
        if (!copies)
            fixture.finerPictures = fixture.folder.filePath(QStringLiteral("pictures"));
        QFile source(QStringLiteral(SHIPPED_PICTURE));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        QString userFile;
        if (!shipped) {
            // The same picture saved again: another file of the same size.
            QImage picture = QImage::fromData(bytes);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture.save(&buffer, "JPG", 80));
            userFile = fixture.folder.filePath(QStringLiteral("Data/velmar.jpg"));
        }
        fixture.addFile(QStringLiteral("Data/velmar.jpg"), bytes);
        if (expectedFrom.isEmpty())
            expectedFrom = userFile;
        app::Form1 &form = *fixture;
        form.Load();
        form.resize(window);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.picture().deviceIndependentSize(), QSizeF(window));
        QImageReader reader(expectedFrom);
        const QImage expected = runtime::readCovering(reader, QSizeF(window), 1);
        QCOMPARE(form.picture().convertToFormat(QImage::Format_RGB32),
                 expected.convertToFormat(QImage::Format_RGB32));
    }

    // A start keeps the picture it decoded once its fills have ended; the
    // next start shows the kept copy, the same pixels.
    void nextStartShowsTheKeptPicture()
    {
        WindowFixture fixture(at(2025, 3, 5));
        fixture.addFile(QStringLiteral("Data/velmar.jpg"), pictureBytes(QSize(1024, 868), "JPG"));
        fixture.keptPictures = fixture.folder.filePath(QStringLiteral("cache/zorelan"));
        const QString kept = fixture.keptPictures + QStringLiteral("/background-1024x768");
        fixture->Load();
        QVERIFY(showWindow(*fixture));
        QVERIFY(!QFileInfo::exists(kept));
        fixture->startTimers();
        QTRY_VERIFY(QFileInfo(kept).size() > 1024 * 768 * 3);
        const QImage decoded = fixture->picture();
        QCOMPARE(decoded.deviceIndependentSize(), QSizeF(1024, 768));

        fixture.form.reset();
        fixture->Load();
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(maps.readAll().contains(QFile::encodeName(kept)));
        QCOMPARE(fixture->picture(), decoded);
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
