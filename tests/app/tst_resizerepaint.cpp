// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowfixture.h"

#include <QScreen>
#include <QTest>

namespace {

// 7 January 2027, a Thursday: January of 2028 starts on a Saturday, so
// PageDown moves every first week.
const QDateTime Pinned(QDate(2027, 1, 7), QTime(10, 0));

void fillTicks(app::Form1 &form, int ticks)
{
    for (int tick = 0; tick < ticks; ++tick) {
        for (int month = 1; month <= 12; ++month)
            form.fillTick(month);
    }
}

// What the window shows: its backing store, where partial paints land.
QImage shown(app::Form1 &form)
{
    QTest::qWait(50);  // the window's update requests are paced by a timer
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The whole window painted afresh.
QImage fullPaint(app::Form1 &form)
{
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels where two pictures differ, and the box around them.
QString difference(const QImage &shown, const QImage &full)
{
    if (shown.size() != full.size())
        return QStringLiteral("shown at %1x%2, painted at %3x%4")
            .arg(shown.width()).arg(shown.height()).arg(full.width()).arg(full.height());
    int count = 0;
    QRect box;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != full.pixel(x, y)) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return count == 0 ? QString()
                      : QStringLiteral("%1 pixels differ within %2,%3 %4x%5")
                            .arg(count).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

} // namespace

class TestResizeRepaint : public QObject {
    Q_OBJECT
private slots:
    // Whatever the desktop does to the window's size and whenever, what the
    // partial paints leave on the screen is what a full paint draws. Each
    // step is a resize ("1024x738"), keys ("PageDown Right Right Down"),
    // fill ticks ("ticks 3", "ticks all") or the window hidden ("hide",
    // "show"); the screen is compared after each.
    void partialPaintsEqualAFullPaint_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("a panel's strut, then a year change")
            << QStringList{"1024x738", "PageDown", "ticks 3", "Right Right Down", "ticks all"};
        QTest::newRow("a panel's strut during the year's fill")
            << QStringList{"PageDown", "ticks 3", "1024x738", "Right Right Down", "ticks all"};
        QTest::newRow("maximised, then full screen, keys at once")
            << QStringList{"1024x738", "1024x768", "PageDown Right Right Down", "ticks 2", "1024x738", "ticks all"};
        QTest::newRow("narrower during the fill, then back")
            << QStringList{"PageDown", "ticks 1", "900x768", "ticks 5", "Down Down", "1024x768", "ticks all"};
        QTest::newRow("resized while hidden")
            << QStringList{"Right", "hide", "1000x700", "PageDown", "show", "ticks 4", "Down", "ticks all"};
    }
    void partialPaintsEqualAFullPaint()
    {
        QFETCH(QStringList, steps);
        WindowFixture window(Pinned);
        app::Form1 &form = *window;
        form.Load();
        form.resize(1024, 768);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fillTicks(form, 37);
        QCOMPARE(difference(shown(form), fullPaint(form)), QString());
        for (const QString &step : steps) {
            const QStringList words = step.split(QLatin1Char(' '));
            if (words.first() == "ticks") {
                fillTicks(form, words.last() == "all" ? 37 : words.last().toInt());
            } else if (step.contains(QLatin1Char('x'))) {
                const QStringList size = step.split(QLatin1Char('x'));
                form.resize(size.first().toInt(), size.last().toInt());
            } else if (step == "hide") {
                form.hide();
            } else if (step == "show") {
                form.show();
                QVERIFY(QTest::qWaitForWindowExposed(&form));
            } else {
                for (const QString &key : words)
                    QTest::keyClick(&form, key == "PageDown" ? Qt::Key_PageDown
                                           : key == "Right"  ? Qt::Key_Right
                                                             : Qt::Key_Down);
                // The test drives the fill tick by tick.
                for (int month = 1; month <= 12; ++month)
                    form.timer(month).stop();
            }
            if (form.isVisible())
                QVERIFY2(difference(shown(form), fullPaint(form)).isEmpty(),
                         qPrintable(step + QStringLiteral(": ") + difference(shown(form), fullPaint(form))));
        }
        QCOMPARE(form.shownYear(), 2028);
    }
};

QTEST_MAIN(TestResizeRepaint)
#include "tst_resizerepaint.moc"
