// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/form.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>

#include <future>

namespace {

runtime::LabelStyle panelStyle()
{
    return runtime::LabelStyle{"MS Sans Serif", 8.25};
}

// A form of 400 by 300 pixels: a label, a picture over part of it, another label.
struct SmallForm {
    runtime::Form form;
    runtime::Label &label = form.addLabel(QStringLiteral("Label1"), panelStyle());
    runtime::Picture &picture = form.addPicture(QStringLiteral("Image1"));
    runtime::Label &second = form.addLabel(QStringLiteral("Label2"), panelStyle());
    QStringList events;

    SmallForm()
    {
        form.resize(400, 300);
        label.move(1500, 1500);  // 100, 100 px
        label.setCaption(QStringLiteral("Январь"));
        QPixmap pixels(40, 30);
        pixels.fill(Qt::blue);
        picture.setPicture(pixels);
        picture.move(3000, 3000);  // 200, 200 px
        second.move(3000, 1500);
        second.setCaption(QStringLiteral("31"));
        form.onClick = [this] { events << "form"; };
        label.onClick = [this] { events << "label"; };
        picture.onClick = [this] { events << "picture"; };
    }
};

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Near-black pixels of what a paint of this part of the form draws: the text
// of a label, not the grey of the form nor the blue of the picture.
int inkIn(runtime::Form &form, const QRect &area)
{
    const QImage drawn = form.grab(area).toImage();
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            ink += pixel.red() < 90 && pixel.green() < 90 && pixel.blue() < 90;
        }
    }
    return ink;
}

} // namespace

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void twipsAtNinetySixDpi()
    {
        runtime::Form form;
        QCOMPARE(form.twipsPerPixel(), 1440.0f / float(form.logicalDpiX()));
    }

    void designFontsAreMapped()
    {
        QCOMPARE(runtime::screenFontFamily("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QCOMPARE(runtime::screenFontFamily("Times New Roman"), QStringLiteral("Liberation Serif"));
    }

    // An auto-sizing label takes its text's size at once; a fixed one keeps its size.
    void autoSize()
    {
        runtime::Form form;
        runtime::Label &label = form.addLabel(QStringLiteral("Label11"), panelStyle());
        label.setCaption(QStringLiteral("Сентябрь"));
        const float scale = form.twipsPerPixel();
        const QFontMetricsF metrics(label.font());
        QCOMPARE(label.width(), float(std::ceil(metrics.horizontalAdvance(QStringLiteral("Сентябрь"))) * scale));
        const float wide = label.width();
        label.setCaption(QStringLiteral("Май"));
        QVERIFY(label.width() < wide);
        label.setFontSize(16);
        QVERIFY(label.height() > std::ceil(metrics.height()) * scale);

        runtime::LabelStyle fixed = panelStyle();
        fixed.autoSize = false;
        runtime::Label &clock = form.addLabel(QStringLiteral("Label12"), fixed);
        clock.setWidth(2010);
        clock.setHeight(540);
        clock.setCaption(QStringLiteral("a much longer caption than the label is wide"));
        QCOMPARE(clock.width(), 2010.0f);
        QCOMPARE(clock.height(), 540.0f);
    }

    // A wrapping label keeps its width and grows downwards.
    void wordWrapGrowsDown()
    {
        runtime::Form form;
        runtime::LabelStyle style{"Times New Roman", 14.25};
        style.wordWrap = true;
        runtime::Label &label = form.addLabel(QStringLiteral("Label113"), style);
        label.setWidth(3000);
        label.setCaption(QStringLiteral("один"));
        const float oneLine = label.height();
        label.setCaption(QStringLiteral("Моли Бога о мне, святой угодниче Божий, яко аз усердно к тебе прибегаю"));
        QCOMPARE(label.width(), 3000.0f);
        QVERIFY(label.height() >= 3 * oneLine);
    }

    // Clicks go to the topmost visible control under the pointer, a
    // transparent label taking them over its whole rectangle; the form gets
    // them only where no control is.
    // A label of a fixed size over the background at 330, 40 px takes
    // them only while it has text.
    void clickRouting_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("hidePicture");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("label text") << QPoint(102, 105) << false << "" << "label";
        QTest::newRow("label corner beyond the glyphs") << QPoint(100, 100) << false << "" << "label";
        QTest::newRow("picture") << QPoint(210, 210) << false << "" << "picture";
        QTest::newRow("label without a handler") << QPoint(202, 102) << false << "" << "";
        QTest::newRow("bare background") << QPoint(350, 50) << false << "" << "form";
        QTest::newRow("hidden picture") << QPoint(210, 210) << true << "" << "form";
        QTest::newRow("fixed-size label with text") << QPoint(380, 60) << false << "x" << "box";
        QTest::newRow("fixed-size label without text") << QPoint(380, 60) << false << "" << "form";
    }
    void clickRouting()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, hidePicture);
        QFETCH(QString, boxText);
        QFETCH(QString, expected);
        SmallForm small;
        runtime::LabelStyle fixedSize = panelStyle();
        fixedSize.autoSize = false;
        runtime::Label &box = small.form.addLabel(QStringLiteral("Label3"), fixedSize);
        box.move(4950, 600);  // 330, 40 px
        box.setWidth(900);    // 60 by 30 px
        box.setHeight(450);
        box.setCaption(boxText);
        box.setToolTipText(QStringLiteral("box"));
        box.onClick = [&small] { small.events << "box"; };
        small.picture.setVisible(!hidePicture);
        small.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small.form));
        QTest::mouseClick(&small.form, Qt::LeftButton, {}, point);
        QCOMPARE(small.events.join(','), expected);
    }

    void rightButtonIsNoClick()
    {
        SmallForm small;
        small.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small.form));
        QTest::mouseClick(&small.form, Qt::RightButton, {}, QPoint(350, 50));
        QTest::mouseClick(&small.form, Qt::RightButton, {}, QPoint(102, 105));
        QVERIFY(small.events.isEmpty());
    }

    void zOrder()
    {
        SmallForm small;
        small.label.move(3000, 3000);  // over the picture, which was made after it
        QCOMPARE(small.form.controlAt(QPoint(205, 205)), &small.picture);
        small.label.zOrder(0);
        QCOMPARE(small.form.controlAt(QPoint(205, 205)), &small.label);
        small.label.zOrder(1);
        QCOMPARE(small.form.controlAt(QPoint(205, 205)), &small.picture);
        QCOMPARE(small.form.controls().front(), &small.label);
    }

    void labelArrayOutsideRange()
    {
        runtime::Form form;
        runtime::LabelArray cells;
        runtime::Label &first = form.addLabel(QStringLiteral("Label10(0)"), panelStyle());
        cells.set(0, &first);
        QCOMPARE(cells.at(0), &first);
        QCOMPARE(cells.at(-1), nullptr);
        QCOMPARE(cells.at(37), nullptr);
        QCOMPARE(cells.at(1), nullptr);
    }

    // Every control reaches assistive technology: a label named by its
    // caption and described by its tooltip, a picture by its tooltip.
    void accessibleChildren()
    {
        SmallForm small;
        small.label.setToolTipText(QStringLiteral("Сегодня 05.03.2025"));
        small.picture.setToolTipText(QStringLiteral("Включить музыку!"));
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&small.form);
        QVERIFY(window);
        QCOMPARE(window->childCount(), 3);
        QAccessibleInterface *label = window->child(0);
        QVERIFY(label);
        QCOMPARE(label->role(), QAccessible::StaticText);
        QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Январь"));
        QCOMPARE(label->text(QAccessible::Description), QStringLiteral("Сегодня 05.03.2025"));
        QCOMPARE(label->parent(), window);
        QCOMPARE(window->indexOfChild(label), 0);
        QAccessibleInterface *picture = window->child(1);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Включить музыку!"));
        QCOMPARE(window->child(2)->text(QAccessible::Name), QStringLiteral("31"));
        QCOMPARE(window->child(3), nullptr);

        small.label.setCaption(QStringLiteral("Февраль"));
        QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Февраль"));
    }

    // The drop goes to the form only over the bare window, at the release point.
    void manualDrag_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("bare window") << QPoint(350, 60) << true;
        QTest::newRow("over a label") << QPoint(102, 104) << false;
        QTest::newRow("over the picture itself") << QPoint(230, 220) << false;
    }
    void manualDrag()
    {
        QFETCH(QPoint, release);
        QFETCH(bool, dropped);
        SmallForm small;
        QPointF drop(-1, -1);
        small.picture.onMouseDown = [&](int button, float x, float y) {
            if (button == runtime::LeftButton)
                small.form.beginDrag(small.picture, QPointF(x, y));
        };
        small.form.onDragDrop = [&](runtime::Control &source, float x, float y) {
            QCOMPARE(&source, &small.picture);
            drop = QPointF(x, y);
        };
        small.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small.form));
        QTest::mousePress(&small.form, Qt::LeftButton, {}, QPoint(210, 210));
        QTest::mouseMove(&small.form, QPoint(260, 150));
        QTest::mouseMove(&small.form, release);
        QTest::mouseRelease(&small.form, Qt::LeftButton, {}, release);
        const float scale = small.form.twipsPerPixel();
        QCOMPARE(drop, dropped ? QPointF(release) * scale : QPointF(-1, -1));
        QVERIFY(small.events.isEmpty());  // a drag is no click
    }

    // Activating the window or giving it the focus, and taking either away,
    // repaints nothing, even under a theme whose inactive colours differ from
    // its active ones.
    void focusRepaintsNothing_data()
    {
        QTest::addColumn<QEvent::Type>("lost");
        QTest::addColumn<QEvent::Type>("gained");
        QTest::newRow("activation") << QEvent::WindowDeactivate << QEvent::WindowActivate;
        QTest::newRow("keyboard focus") << QEvent::FocusOut << QEvent::FocusIn;
    }
    void focusRepaintsNothing()
    {
        QFETCH(QEvent::Type, lost);
        QFETCH(QEvent::Type, gained);
        const QPalette themed = QApplication::palette();
        QPalette dimmedWhenInactive = themed;
        dimmedWhenInactive.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
        QApplication::setPalette(dimmedWhenInactive);
        PaintCounter counter;
        {
            SmallForm small;
            small.form.installEventFilter(&counter);
            small.form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&small.form));
            QTRY_COMPARE_GT(counter.paints, 0);
            QTest::qWait(20);
            const int shown = counter.paints;
            for (const QEvent::Type change : {lost, gained}) {
                QFocusEvent focus(change, Qt::ActiveWindowFocusReason);
                QEvent activation(change);
                const bool isFocus = change == QEvent::FocusIn || change == QEvent::FocusOut;
                QApplication::sendEvent(&small.form, isFocus ? &focus : &activation);
            }
            QTest::qWait(50);
            QCOMPARE(counter.paints, shown);
        }
        QApplication::setPalette(themed);
    }

    // A paint of part of the window draws the label where it is after each
    // kind of change, and nothing where it was.
    void partialPaintFollowsChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QRect>("now");
        QTest::addColumn<QRect>("before");
        QTest::newRow("moved") << "moved" << QRect(250, 40, 60, 30) << QRect(95, 95, 60, 30);
        QTest::newRow("moved while the form was hidden") << "moved hidden" << QRect(250, 40, 60, 30)
                                                         << QRect(95, 95, 60, 30);
        QTest::newRow("moved while hidden itself, then shown") << "moved invisible" << QRect(250, 40, 60, 30)
                                                               << QRect(95, 95, 60, 30);
        QTest::newRow("raised over the picture") << "raised" << QRect(198, 198, 44, 34) << QRect(95, 95, 60, 30);
        QTest::newRow("window twice as large") << "scaled" << QRect(195, 195, 110, 50) << QRect(95, 95, 50, 25);
    }
    void partialPaintFollowsChanges()
    {
        QFETCH(QString, change);
        QFETCH(QRect, now);
        QFETCH(QRect, before);
        SmallForm small;
        small.form.setCanvasSize(QSizeF(400, 300) * small.form.twipsPerPixel());
        small.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small.form));
        QVERIFY(inkIn(small.form, QRect(95, 95, 60, 30)) > 0);
        if (change == "moved") {
            small.label.move(3750, 600);  // 250, 40 px
        } else if (change == "moved hidden") {
            small.form.hide();
            small.label.move(3750, 600);
            small.form.show();
        } else if (change == "moved invisible") {
            small.label.setVisible(false);
            QCOMPARE(inkIn(small.form, before), 0);
            small.label.move(3750, 600);
            small.label.setVisible(true);
        } else if (change == "raised") {
            small.label.move(3000, 3000);  // over the picture, which was made after it
            QCOMPARE(inkIn(small.form, now), 0);
            small.label.zOrder(0);
            QVERIFY(inkIn(small.form, QRect(198, 98, 30, 24)) > 0);  // the second label, now before it
        } else if (change == "scaled") {
            small.form.resize(800, 600);
            QTRY_COMPARE(small.form.mapping().scale(), 2.0);
        }
        QVERIFY(inkIn(small.form, now) > 0);
        QCOMPARE(inkIn(small.form, before), 0);
    }

    // A window twice the design's size draws a picture from its finer copy:
    // the one read ahead on another thread, if it was, else the file read
    // when first drawn. A copy that could not be read leaves the design's
    // picture.
    void finerCopyIsDrawnLarger_data()
    {
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("read when drawn") << "" << QColor(Qt::red);
        QTest::newRow("read ahead") << "green" << QColor(Qt::green);
        QTest::newRow("read ahead, unreadable") << "unreadable" << QColor(Qt::blue);
    }
    void finerCopyIsDrawnLarger()
    {
        QFETCH(QString, ahead);
        QFETCH(QColor, shown);
        QTemporaryDir folder;
        const QString finer = folder.filePath(QStringLiteral("finer.png"));
        QImage pixels(120, 90, QImage::Format_RGB32);
        pixels.fill(Qt::red);
        QVERIFY(pixels.save(finer));
        SmallForm small;
        small.form.setCanvasSize(QSizeF(400, 300) * small.form.twipsPerPixel());
        small.form.resize(800, 600);
        QPixmap design(40, 30);
        design.fill(Qt::blue);
        small.picture.setPicture(design, finer);
        if (!ahead.isEmpty()) {
            small.picture.setFinerAhead(std::async(std::launch::async, [ahead] {
                QImage read(120, 90, QImage::Format_RGB32);
                read.fill(Qt::green);
                return ahead == "green" ? read : QImage();
            }));
        }
        const QImage drawn = small.form.grab(QRect(400, 400, 80, 60)).toImage();
        QCOMPARE(drawn.pixelColor(40, 30), shown);
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
