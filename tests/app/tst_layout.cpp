// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design.h"
#include "windowfixture.h"

#include <QTest>

namespace {

QDateTime march5() { return QDateTime(QDate(2025, 3, 5), QTime(12, 0)); }

// The long lines of the name-day file run to about 690 characters.
QString longNames(int words)
{
    QStringList names;
    for (int i = 0; i < words; ++i)
        names << QStringLiteral("Преподобного Феодора%1").arg(i % 10);
    return names.join(QStringLiteral(", "));
}

bool overlaps(const QRect &a, const QRect &b) { return a.intersects(b); }

} // namespace

// The layout: the design canvas scaled by one factor to fit the window and
// centred in it; the labels keep their design positions on the canvas, the
// corner pictures stand in the window's corners. Expected positions follow
// the design tables and the worked examples for the design's screen, with
// each label's own auto-sized width in place of its design width.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("1024 by 768") << QSize(1024, 768) << 1.0 << QPointF(0, 0);
        QTest::newRow("1280 by 1024") << QSize(1280, 1024) << 1.25 << QPointF(0, 32);
        QTest::newRow("800 by 600") << QSize(800, 600) << 0.78125 << QPointF(0, 0);
        QTest::newRow("640 by 480") << QSize(640, 480) << 0.625 << QPointF(0, 0);
        QTest::newRow("1366 by 768") << QSize(1366, 768) << 1.0 << QPointF(171, 0);
        QTest::newRow("1920 by 1080") << QSize(1920, 1080) << 1.40625 << QPointF(240, 0);
        QTest::newRow("3840 by 2160") << QSize(3840, 2160) << 2.8125 << QPointF(480, 0);
        QTest::newRow("a 320 by 240 preview") << QSize(320, 240) << 0.3125 << QPointF(0, 0);
        QTest::newRow("odd surplus") << QSize(1025, 769) << 1025.0 / 1024 << QPointF(0, 0);
    }
    void layout()
    {
        QFETCH(QSize, window);
        QFETCH(qreal, scale);
        QFETCH(QPointF, origin);
        WindowFixture fixture(march5());
        app::Form1 &form = *fixture;
        form.resize(window);
        form.Load();
        QCOMPARE(form.mapping().scale(), scale);
        QCOMPARE(form.mapping().origin(), origin);

        for (const app::design::PanelDesign &panel : app::design::Panels) {
            const QString month = QString::fromUtf8(panel.name);
            QCOMPARE(form.label(panel.nameLabel).left(), panel.nameLeft);
            QCOMPARE(form.label(panel.nameLabel).top(), panel.nameTop);
            for (int row = 0; row < 7; ++row) {
                const runtime::Label &header = form.label(panel.headerLabels[row]);
                QCOMPARE(header.left(), panel.headerLeft);
                QCOMPARE(header.top(), panel.firstRowTop + float(row) * 240);
            }
            for (int cell = 0; cell < 37; ++cell) {
                const runtime::Label *label = form.dayCells(panel.month).at(cell);
                QVERIFY2(label, qPrintable(month));
                QCOMPARE(label->left(), panel.columnLefts[cell / 7]);
                QCOMPARE(label->top(), panel.firstRowTop + float(cell % 7) * 240);
                // Where it shows in the window: the canvas position, scaled.
                const QPointF shown = origin + QPointF(label->left(), label->top()) / 15 * scale;
                QCOMPARE(label->pixelRect().topLeft(), shown.toPoint());
                // Each panel's cells in design order: down the rows, then across the weeks.
                if (cell > 0) {
                    const QRect previous = form.dayCells(panel.month).at(cell - 1)->pixelRect();
                    if (cell % 7 == 0)
                        QVERIFY(label->pixelRect().left() > previous.left());
                    else
                        QVERIFY(label->pixelRect().top() > previous.top());
                }
            }
        }

        constexpr float W = 15360, H = 11520;
        for (int number : {1, 2, 112, 12, 114})
            QCOMPARE(form.label(number).left(), W / 2 - form.label(number).width() / 2);
        QCOMPARE(form.label(1).top(), 120.0f);
        QCOMPARE(form.label(2).top(), 600.0f);
        QCOMPARE(form.label(112).top(), 3840.0f);
        QCOMPARE(form.label(12).top(), 9000.0f);    // level with September's "Вт"
        QCOMPARE(form.label(114).top(), 9720.0f);   // level with September's "Пт"
        QCOMPARE(form.label(113).left(), 2880.0f);
        QCOMPARE(form.label(113).top(), 3840.0f + 650);
        QCOMPARE(form.label(113).width(), 9600.0f);
        // Start-up writes the feast of the day at once, centred.
        QCOMPARE(form.label(115).left(), W / 2 - form.label(115).width() / 2);
        QCOMPARE(form.label(115).top(), H / 2 - form.label(115).height() / 2);
        QCOMPARE(form.controls().back(), &form.label(115));

        // The fixed-size labels keep their design sizes.
        QCOMPARE(form.label(12).width(), 2010.0f);
        QCOMPARE(form.label(114).width(), 2570.0f);
        QCOMPARE(form.label(85).width(), 750.0f);

        // The corner pictures in the window's corners, Image4 on the canvas.
        const QRect all(QPoint(0, 0), window);
        QCOMPARE(form.image(1).pixelRect().topLeft(), QPoint(0, 0));
        QVERIFY(qAbs(form.image(3).pixelRect().right() - all.right()) <= 1);
        QCOMPARE(form.image(3).pixelRect().top(), 0);
        QVERIFY(qAbs(form.image(2).pixelRect().right() - all.right()) <= 1);
        QVERIFY(qAbs(form.image(2).pixelRect().bottom() - all.bottom()) <= 1);
        QCOMPARE(form.image(4).left(), W / 2 - 765);
        QCOMPARE(form.image(4).top(), H / 10);
        for (int number = 1; number <= 4; ++number)
            QVERIFY2(all.contains(form.image(number).pixelRect()), qPrintable(form.image(number).name()));
        // The icon no longer covers the publisher's lines.
        QVERIFY(!overlaps(form.image(4).pixelRect(), form.label(1).pixelRect()));
        QVERIFY(!overlaps(form.image(4).pixelRect(), form.label(2).pixelRect()));
    }

    // The worked examples of the design for its own screen. On any other
    // window they hold on the canvas, and scaled in the window.
    void workedExamples_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024 by 768") << QSize(1024, 768);
        QTest::newRow("1280 by 1024") << QSize(1280, 1024);
        QTest::newRow("1920 by 1080") << QSize(1920, 1080);
    }
    void workedExamples()
    {
        QFETCH(QSize, window);
        WindowFixture fixture(march5());
        app::Form1 &form = *fixture;
        form.resize(window);
        form.layOut();
        QCOMPARE(form.label(113).left(), 2880.0f);
        QCOMPARE(form.label(113).top(), 4490.0f);
        QCOMPARE(form.label(115).left(), 0.0f);
        QCOMPARE(form.label(12).top(), 9000.0f);
        QCOMPARE(form.label(114).top(), 9720.0f);
        QCOMPARE(form.label(114).left(), 6395.0f);  // the date line keeps its design width
        const runtime::CanvasMapping &mapping = form.mapping();
        const QRectF inWindow = mapping.toWindow(QRectF(QPointF(6395, 9720) / 15, QSizeF(2570, 645) / 15));
        QCOMPARE(form.label(114).pixelRect().topLeft(), inWindow.topLeft().toPoint());
        if (window == QSize(1024, 768)) {
            const QList<QPointF> images{{0, 0}, {13995, 10455}, {14445, 0}, {6915, 1152}};
            for (int number = 1; number <= 4; ++number) {
                const runtime::Picture &picture = form.image(number);
                QCOMPARE(QPointF(picture.left(), picture.top()), images[number - 1]);
            }
        }
    }

    // A new window size lays the window out again, without restarting the fill.
    void followsTheWindow()
    {
        WindowFixture fixture(march5());
        app::Form1 &form = *fixture;
        form.resize(1024, 768);
        form.Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (int tick = 0; tick < 10; ++tick)
            form.fillTick(1);
        form.resize(1920, 1080);
        QCOMPARE(form.mapping().scale(), 1.40625);
        QVERIFY(qAbs(form.image(2).pixelRect().right() - 1919) <= 1);
        QVERIFY(qAbs(form.image(2).pixelRect().bottom() - 1079) <= 1);
        QCOMPARE(form.fill[0].CellNo, qint16(10));
        form.resize(800, 600);
        QCOMPARE(form.mapping().scale(), 0.78125);
        QVERIFY(qAbs(form.image(2).pixelRect().right() - 799) <= 1);
    }

    // Today's saints stay in the free centre on the longest days: between the
    // panel columns, under the program's name, above the bottom panels, off
    // the banner's band, on every screen; only a text that fits nowhere is cut.
    void namesStayInTheCentre_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("shrinks");
        QTest::addColumn<bool>("cut");
        QTest::newRow("one line") << 2 << false << false;
        QTest::newRow("1000 characters") << 44 << true << false;
        QTest::newRow("5000 characters") << 220 << true << true;
    }
    void namesStayInTheCentre()
    {
        QFETCH(int, words);
        QFETCH(bool, shrinks);
        QFETCH(bool, cut);
        WindowFixture fixture(march5());
        app::Form1 &form = *fixture;
        form.resize(1920, 1080);
        form.Load();
        runtime::Label &names = form.label(113);
        const QString text = longNames(words);
        names.setCaption(text);
        QCOMPARE(names.caption(), text);
        QCOMPARE(names.isCut(), cut);
        QCOMPARE(names.shownFont().pointSizeF() < names.fontSize(), shrinks);
        QVERIFY(names.shownFont().pointSizeF() >= names.fontSize() * 0.6 - 1e-9);
        QCOMPARE(names.toolTipText(), cut ? text : QStringLiteral("Выбор шрифта - щелчком мышки"));
        QVERIFY(names.top() >= form.label(112).top() + form.label(112).height());
        QVERIFY(names.top() + names.height() <= app::design::NamesBottom);
        QVERIFY(names.left() + names.width() <= form.label(49).left());  // June's "Пн"
        QVERIFY(names.left() >= 2400 + 240);  // past May's last column
        // Nothing that shows text lies under it but the banner, whose band
        // it skips.
        for (const runtime::Control *control : form.controls()) {
            if (control == &names || control->kind() != runtime::ControlKind::Label)
                continue;
            const auto &label = static_cast<const runtime::Label &>(*control);
            if (label.caption().isEmpty() || &label == &form.label(115))
                continue;
            QVERIFY2(!overlaps(label.pixelRect(), names.pixelRect()), qPrintable(label.name()));
        }
    }

    // The banner is never wider than the canvas.
    void bannerFitsTheCanvas()
    {
        WindowFixture fixture(march5());
        app::Form1 &form = *fixture;
        form.resize(1024, 768);
        form.Load();
        runtime::Label &banner = form.label(115);
        banner.setCaption(QStringLiteral("Святых первоверховных апостолов Петра и Павла, и всех святых, "
                                         "в земле Российской просиявших"));
        QVERIFY(banner.width() <= 15360);
        QVERIFY(banner.shownFont().pointSizeF() < 27.75);
    }

    // The design as built: 547 labels with their captions and the shown-year
    // label, 4 pictures of the design sizes, 14 timers.
    void design()
    {
        WindowFixture window(march5());
        app::Form1 &form = *window;
        int labels = 0, pictures = 0;
        for (const auto &control : form.designOrder())
            (control->kind() == runtime::ControlKind::Label ? labels : pictures)++;
        QCOMPARE(labels, 547 + 1);
        QCOMPARE(pictures, 4);

        QCOMPARE(form.image(1).width(), 915.0f);
        QCOMPARE(form.image(1).height(), 750.0f);
        QCOMPARE(form.image(2).width(), 1365.0f);
        QCOMPARE(form.image(2).height(), 1065.0f);
        QCOMPARE(form.image(3).width(), 915.0f);
        QCOMPARE(form.image(4).width(), 1530.0f);
        QCOMPARE(form.image(4).height(), 1860.0f);
        QCOMPARE(form.image(4).toolTipText(), QStringLiteral("Спас Нерукотворный"));

        QCOMPARE(form.label(21).caption(), QStringLiteral("Февраль"));
        QCOMPARE(form.label(19).caption(), QStringLiteral("Пн"));
        QCOMPARE(form.label(13).caption(), QStringLiteral("Вс"));
        QCOMPARE(form.label(82).caption(), QStringLiteral("Вт"));
        QCOMPARE(form.label(79).caption(), QStringLiteral("Пт"));
        QCOMPARE(form.label(49).caption(), QStringLiteral("Пн"));
        QCOMPARE(form.label(112).caption(), QStringLiteral("Зорелан"));
        QCOMPARE(form.label(11).toolTipText(),
                 QStringLiteral("Все названия месяцев: щелчок мышки - выбор цвета шрифта дней месяца"));
        QVERIFY(form.label(21).toolTipText().isEmpty());
        QCOMPARE(form.label(3).foreColor(), runtime::rgb(128, 64, 0));
        QCOMPARE(form.dayCells(12).at(36)->caption(), QStringLiteral("37"));
        QCOMPARE(form.dayCells(1).at(0)->foreColor(), runtime::rgb(0, 0, 0));
        QCOMPARE(form.label(115).foreColor(), runtime::Red);
        QVERIFY(form.label(114).caption().isEmpty());
        QVERIFY(form.label(12).caption().isEmpty());

        // The twelve fills and the clock; the banner has no timer, it follows the day.
        for (int number = 1; number <= 13; ++number)
            QCOMPARE(form.timer(number).interval(), number <= 12 ? 1 : 1000);
    }

    // Auto-sized panel labels come out close to their design sizes with the
    // metric-compatible fonts.
    void panelLabelsKeepTheirDesignSize()
    {
        WindowFixture window(march5());
        app::Form1 &form = *window;
        QVERIFY(qAbs(form.label(11).width() - 660) <= 150);
        QVERIFY(qAbs(form.label(11).height() - 195) <= 45);
        QVERIFY(qAbs(form.dayCells(1).at(30)->width() - 225) <= 90);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
