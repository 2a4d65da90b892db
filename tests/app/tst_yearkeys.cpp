// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design.h"
#include "app/keyfocus.h"
#include "calendar/monthgrid.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QTest>

namespace {

// 16 March 2027 is a Tuesday; 1 March 2027 a Monday (w = 1).
const QDateTime Pinned(QDate(2027, 3, 16), QTime(12, 0));

void fillAll(app::Form1 &form)
{
    for (int month = 1; month <= 12; ++month) {
        for (int tick = 0; tick < 37; ++tick)
            form.fillTick(month);
    }
}

bool showWindow(app::Form1 &form)
{
    form.resize(1024, 768);
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

// The labels that show the focus frame.
QList<const runtime::Label *> framed(app::Form1 &form)
{
    QList<const runtime::Label *> found;
    for (int month = 1; month <= 12; ++month) {
        for (int cell = 0; cell < 37; ++cell) {
            if (form.dayCells(month).at(cell)->focusFrame())
                found << form.dayCells(month).at(cell);
        }
    }
    return found;
}

// The name of the cell assistive technology sees focused, empty if none.
QString focusedCellName(app::Form1 &form)
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    QStringList names;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        for (int k = 0; k < child->childCount(); ++k) {
            if (child->child(k)->state().focused)
                names << child->child(k)->text(QAccessible::Name);
        }
    }
    return names.join(QLatin1Char('|'));
}

QAccessibleTableInterface *monthTable(app::Form1 &form, int month)
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&form);
    // Each month: its name, then its table.
    QAccessibleInterface *table = window->child(2 * month - 1);
    return table ? table->tableInterface() : nullptr;
}

} // namespace

class TestYearKeys : public QObject {
    Q_OBJECT
private slots:
    // PageDown fills the panels for the next year from the design's marks:
    // no today frame or tooltip is left behind, the weekdays are that year's,
    // and the date line still shows today.
    void pageDownShowsTheNextYear()
    {
        WindowFixture window(Pinned);
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        fillAll(form);
        const runtime::Label &today = *form.dayCells(3).at(15);
        QCOMPARE(today.borderStyle(), 1);
        QVERIFY(!form.label(app::design::ShownYearLabel).visible());

        QTest::keyClick(&form, Qt::Key_PageDown);
        QVERIFY(form.isVisible());
        QCOMPARE(form.shownYear(), 2028);
        QCOMPARE(today.borderStyle(), 0);
        QVERIFY(today.toolTipText().isEmpty());
        for (int month = 1; month <= 12; ++month)
            QVERIFY(form.timer(month).isActive());
        const runtime::Label &shown = form.label(app::design::ShownYearLabel);
        QVERIFY(shown.visible());
        QCOMPARE(shown.caption(), QStringLiteral("2028 год"));

        fillAll(form);
        // 1 January 2028 is a Saturday (w = 6), 1 March a Wednesday (w = 3).
        QCOMPARE(form.dayCells(1).at(5)->caption(), QStringLiteral("1"));
        QCOMPARE(form.dayCells(1).at(5)->toolTipText(), QStringLiteral("День тельняшки; Новый год\nРождественский пост"));
        QCOMPARE(form.dayCells(2).at(29)->caption(), QStringLiteral("29"));
        QCOMPARE(form.dayCells(3).at(2)->caption(), QStringLiteral("1"));
        for (int month = 1; month <= 12; ++month) {
            for (int cell = 0; cell < 37; ++cell) {
                QCOMPARE(form.dayCells(month).at(cell)->borderStyle(), 0);
                QVERIFY(!form.dayCells(month).at(cell)->toolTipText().startsWith(QStringLiteral("Сегодня")));
            }
        }
        QCOMPARE(form.label(app::design::DateLabel).caption(), QStringLiteral("16.03.2027"));

        // Home: this year again, today marked, the year label hidden.
        QTest::keyClick(&form, Qt::Key_Home);
        QCOMPARE(form.shownYear(), 2027);
        QVERIFY(!shown.visible());
        fillAll(form);
        QCOMPARE(today.borderStyle(), 1);
        QCOMPARE(today.toolTipText(), QStringLiteral("Сегодня 16.03.2027\nВеликий пост"));
        QCOMPARE(form.dayCells(1).at(4)->caption(), QStringLiteral("1"));
    }

    void yearsOutsideTheRangeChangeNothing()
    {
        WindowFixture window(Pinned);
        app::Form1 &form = *window;
        form.Load();
        form.showYear(1900);
        QTest::keyClick(&form, Qt::Key_PageUp);
        QCOMPARE(form.shownYear(), 1900);
        form.showYear(2499);
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.shownYear(), 2499);
        form.showYear(2500);
        QCOMPARE(form.shownYear(), 2499);
        form.showYear(0);
        QCOMPARE(form.shownYear(), 2499);
    }

    // The focus shows on the first arrow, on today; then it moves, frames
    // one cell at a time and crosses into the next year; assistive
    // technology sees the framed cell focused, by its full date. (The focus
    // events themselves need a live accessibility bridge: the end-to-end
    // test reads them.)
    void arrowsMoveTheFocus()
    {
        WindowFixture window(QDateTime(QDate(2027, 12, 28), QTime(12, 0)));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        fillAll(form);
        QVERIFY(framed(form).isEmpty());
        QVERIFY(focusedCellName(form).isEmpty());
        QTest::keyClick(&form, Qt::Key_End);
        QVERIFY2(framed(form).isEmpty(), "End before any arrow shows no focus");

        QTest::keyClick(&form, Qt::Key_Right);
        // 1 December 2027 is a Wednesday (w = 3): the 28th stands in cell 29.
        const runtime::Label *december28 = form.dayCells(12).at(29);
        QCOMPARE(framed(form), QList<const runtime::Label *>{december28});
        QCOMPARE(december28->focusFrame(), std::optional<runtime::Rgb>(app::design::FocusFrameColor));
        QCOMPARE(december28->borderStyle(), 1);  // today's own frame stays
        QCOMPARE(focusedCellName(form), QStringLiteral("вторник, 28 декабря 2027 г."));

        QTest::keyClick(&form, Qt::Key_End);
        QCOMPARE(framed(form), QList<const runtime::Label *>{form.dayCells(12).at(32)});
        QCOMPARE(focusedCellName(form), QStringLiteral("пятница, 31 декабря 2027 г."));
        QTest::keyClick(&form, Qt::Key_Right);
        QCOMPARE(form.shownYear(), 2028);
        QVERIFY(form.label(app::design::ShownYearLabel).visible());
        // 7 January 2028; January 2028 starts on a Saturday (w = 6).
        QCOMPARE(framed(form), QList<const runtime::Label *>{form.dayCells(1).at(11)});
        QCOMPARE(focusedCellName(form), QStringLiteral("пятница, 7 января 2028 г."));
        QTest::keyClick(&form, Qt::Key_Left);
        QCOMPARE(form.shownYear(), 2027);
        QTest::keyClick(&form, Qt::Key_PageDown);
        QCOMPARE(form.shownYear(), 2028);
        QCOMPARE(framed(form), QList<const runtime::Label *>{form.dayCells(12).at(34)});
        QCOMPARE(focusedCellName(form), QStringLiteral("воскресенье, 31 декабря 2028 г."));
        QTest::keyClick(&form, Qt::Key_Home);
        QCOMPARE(framed(form), QList<const runtime::Label *>{december28});
        QVERIFY(form.isVisible());

    }

    // The keys move as the screen shows the days: Down and Up along a
    // week's column, from its Sunday to the top of the next; Right and Left
    // to the same weekday of the next or the last week, into the next or the
    // last month's panel; End to the month's last day.
    void keysFollowTheScreen_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("down a column") << int(Qt::Key_Down) << QDate(2027, 3, 16) << QDate(2027, 3, 17);
        QTest::newRow("down from Sunday to the next column")
            << int(Qt::Key_Down) << QDate(2027, 3, 21) << QDate(2027, 3, 22);
        QTest::newRow("up from Monday to the last column")
            << int(Qt::Key_Up) << QDate(2027, 3, 22) << QDate(2027, 3, 21);
        QTest::newRow("down from the month's end") << int(Qt::Key_Down) << QDate(2027, 3, 31) << QDate(2027, 4, 1);
        QTest::newRow("up from the 1st") << int(Qt::Key_Up) << QDate(2027, 3, 1) << QDate(2027, 2, 28);
        QTest::newRow("right a week") << int(Qt::Key_Right) << QDate(2027, 3, 16) << QDate(2027, 3, 23);
        QTest::newRow("left a week") << int(Qt::Key_Left) << QDate(2027, 3, 16) << QDate(2027, 3, 9);
        QTest::newRow("right into the next panel") << int(Qt::Key_Right) << QDate(2027, 3, 31) << QDate(2027, 4, 7);
        QTest::newRow("left into the last panel") << int(Qt::Key_Left) << QDate(2027, 4, 1) << QDate(2027, 3, 25);
        QTest::newRow("right into the next year") << int(Qt::Key_Right) << QDate(2027, 12, 31) << QDate(2028, 1, 7);
        QTest::newRow("end") << int(Qt::Key_End) << QDate(2027, 3, 16) << QDate(2027, 3, 31);
        QTest::newRow("left of the first week") << int(Qt::Key_Left) << QDate(1900, 1, 3) << QDate(1900, 1, 3);
        QTest::newRow("down from the last day") << int(Qt::Key_Down) << QDate(2499, 12, 31) << QDate(2499, 12, 31);
    }
    void keysFollowTheScreen()
    {
        QFETCH(int, key);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        WindowFixture window(QDateTime(from, QTime(12, 0)));
        app::Form1 &form = *window;
        form.Load();
        QVERIFY(showWindow(form));
        fillAll(form);
        QTest::keyClick(&form, Qt::Key_Down);  // shows the focus on today
        QCOMPARE(focusedCellName(form), calendar::fullDateName(from));
        QTest::keyClick(&form, Qt::Key(key));
        QCOMPARE(form.shownYear(), to.year());
        QCOMPARE(focusedCellName(form), calendar::fullDateName(to));
        const int w = calendar::firstWeekdayOfMonth(to.year(), to.month());
        const runtime::Label *cell = form.dayCells(to.month()).at(calendar::dayCell(w, to.day()));
        QCOMPARE(framed(form), QList<const runtime::Label *>{cell});
    }

    // Each panel is a table of 7 weekday rows by 6 week columns under its
    // month name: the headers head the rows, a cell is named by its full date
    // and described by its tooltip, while it shows its day number.
    void monthTables()
    {
        WindowFixture window(Pinned);
        app::Form1 &form = *window;
        form.Load();
        fillAll(form);
        QAccessibleInterface *windowInterface = QAccessible::queryAccessibleInterface(&form);
        // 12 month names and their tables, 8 central labels, 4 pictures.
        QCOMPARE(windowInterface->childCount(), 12 * 2 + 8 + 4);

        QAccessibleTableInterface *march = monthTable(form, 3);
        QVERIFY(march);
        QCOMPARE(march->rowCount(), 7);
        QCOMPARE(march->columnCount(), 6);
        QCOMPARE(march->caption()->text(QAccessible::Name), QStringLiteral("Март"));
        QAccessibleInterface *today = march->cellAt(1, 2);
        QCOMPARE(today->role(), QAccessible::Cell);
        QCOMPARE(today->text(QAccessible::Name), QStringLiteral("вторник, 16 марта 2027 г."));
        QCOMPARE(today->text(QAccessible::Description), QStringLiteral("Сегодня 16.03.2027\nВеликий пост"));
        // No text of its own: a screen reader would speak it before the name.
        QVERIFY(!today->textInterface());
        QCOMPARE(form.dayCells(3).at(15)->caption(), QStringLiteral("16"));
        QCOMPARE(today->tableCellInterface()->rowHeaderCells().value(0)->text(QAccessible::Name),
                 QStringLiteral("Вт"));
        QCOMPARE(today->parent()->tableInterface(), march);
        QCOMPARE(today->parent()->indexOfChild(today), 7 + 2 * 7 + 1);
        // A holiday on a weekday: its name in the description, then its week.
        QCOMPARE(march->cellAt(0, 1)->text(QAccessible::Description),
                 QStringLiteral("Международный Женский день\nСырная седмица"));
        // Past the 31st, and past the array's 37 cells: empty, but there.
        QVERIFY(march->cellAt(3, 4)->text(QAccessible::Name).isEmpty());
        QAccessibleInterface *beyond = march->cellAt(6, 5);
        QVERIFY(beyond);
        QVERIFY(beyond->text(QAccessible::Name).isEmpty());
        QCOMPARE(beyond->tableCellInterface()->rowIndex(), 6);
        QCOMPARE(beyond->parent()->indexOfChild(beyond), 7 + 41);
        QVERIFY(!march->cellAt(7, 0));
        QVERIFY(!march->cellAt(0, 6));

        // The names follow the year shown at once, before the fill rewrites
        // the numbers.
        form.showYear(2028);
        QCOMPARE(march->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("вторник, 14 марта 2028 г."));
        QVERIFY(march->cellAt(0, 0)->text(QAccessible::Name).isEmpty());
    }
};

QTEST_MAIN(TestYearKeys)
#include "tst_yearkeys.moc"
