// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/design.h"
#include "windowfixture.h"

#include <QTest>

// The start-up layout: the design canvas centred on the screen, then the
// central labels placed on it. Expected positions follow the design tables
// and the worked examples for the two screens, with each label's own
// auto-sized width in place of its design width.
class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void layout_data()
    {
        QTest::addColumn<float>("W");
        QTest::addColumn<float>("H");
        QTest::newRow("1024 by 768 pixels") << 15360.0f << 11520.0f;
        QTest::newRow("1280 by 1024 pixels") << 19200.0f << 15360.0f;
        QTest::newRow("800 by 600 pixels") << 12000.0f << 9000.0f;
        QTest::newRow("odd surplus") << 15361.0f << 11521.0f;
    }
    void layout()
    {
        QFETCH(float, W);
        QFETCH(float, H);
        WindowFixture window(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
        app::Form1 &form = *window;
        form.layOut(W, H);
        const float dx = (W - 15360) / 2;
        const float dy = (H - 11520) / 2;

        for (const app::design::PanelDesign &panel : app::design::Panels) {
            const QString month = QString::fromUtf8(panel.name);
            QCOMPARE(form.label(panel.nameLabel).left(), panel.nameLeft + dx);
            QCOMPARE(form.label(panel.nameLabel).top(), panel.nameTop + dy);
            for (int row = 0; row < 7; ++row) {
                const runtime::Label &header = form.label(panel.headerLabels[row]);
                QCOMPARE(header.left(), panel.headerLeft + dx);
                QCOMPARE(header.top(), panel.firstRowTop + float(row) * 240 + dy);
            }
            for (int cell = 0; cell < 37; ++cell) {
                const runtime::Label *label = form.dayCells(panel.month).at(cell);
                QVERIFY2(label, qPrintable(month));
                QCOMPARE(label->left(), panel.columnLefts[cell / 7] + dx);
                QCOMPARE(label->top(), panel.firstRowTop + float(cell % 7) * 240 + dy);
            }
        }

        for (int number : {1, 2, 112, 12, 114})
            QCOMPARE(form.label(number).left(), W / 2 - form.label(number).width() / 2);
        QCOMPARE(form.label(1).top(), 120 + dy);
        QCOMPARE(form.label(2).top(), 600 + dy);
        QCOMPARE(form.label(112).top(), 3840 + dy);
        QCOMPARE(form.label(12).top(), 9000 + dy);    // level with September's "Вт"
        QCOMPARE(form.label(114).top(), 9720 + dy);   // level with September's "Пт"
        QCOMPARE(form.label(113).left(), 2880 + dx);
        QCOMPARE(form.label(113).top(), 3840 + dy + 650);
        QCOMPARE(form.label(113).width(), 10960 + dx);
        QCOMPARE(form.label(115).left(), 0 + dx);
        QCOMPARE(form.label(115).top(), H / 2 - form.label(115).height() / 2);
        QCOMPARE(form.controls().back(), &form.label(115));

        // The fixed-size labels keep their design sizes.
        QCOMPARE(form.label(12).width(), 2010.0f);
        QCOMPARE(form.label(114).width(), 2570.0f);
        QCOMPARE(form.label(85).width(), 750.0f);

        QCOMPARE(form.image(1).left(), 0.0f);
        QCOMPARE(form.image(1).top(), 0.0f);
        QCOMPARE(form.image(3).left(), W - 915);
        QCOMPARE(form.image(3).top(), 0.0f);
        QCOMPARE(form.image(2).left(), W - 1365);
        QCOMPARE(form.image(2).top(), H - 1065);
        QCOMPARE(form.image(4).left(), W / 2 - 765);
        QCOMPARE(form.image(4).top(), H / 10);
    }

    // The worked examples of the design for its own screen and for one of
    // 1280 by 1024 pixels: the positions that do not depend on a label's width.
    // The pictures of the larger screen follow the same corner and centre rules.
    void workedExamples_data()
    {
        QTest::addColumn<float>("W");
        QTest::addColumn<float>("H");
        QTest::addColumn<QList<float>>("labels");
        QTest::addColumn<QList<QPointF>>("images");
        QTest::newRow("15360 by 11520") << 15360.0f << 11520.0f
                                        << QList<float>{2880, 4490, 10960, 0, 9000, 9720}
                                        << QList<QPointF>{{0, 0}, {13995, 10455}, {14445, 0}, {6915, 1152}};
        QTest::newRow("19200 by 15360") << 19200.0f << 15360.0f
                                        << QList<float>{4800, 6410, 12880, 1920, 10920, 11640}
                                        << QList<QPointF>{{0, 0}, {17835, 14295}, {18285, 0}, {8835, 1536}};
    }
    void workedExamples()
    {
        QFETCH(float, W);
        QFETCH(float, H);
        QFETCH(QList<float>, labels);
        QFETCH(QList<QPointF>, images);
        WindowFixture window(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
        app::Form1 &form = *window;
        form.layOut(W, H);
        QCOMPARE(form.label(113).left(), labels[0]);
        QCOMPARE(form.label(113).top(), labels[1]);
        QCOMPARE(form.label(113).width(), labels[2]);
        QCOMPARE(form.label(115).left(), labels[3]);
        QCOMPARE(form.label(12).top(), labels[4]);
        QCOMPARE(form.label(114).top(), labels[5]);
        for (int number = 1; number <= 4; ++number) {
            const runtime::Picture &picture = form.image(number);
            QCOMPARE(QPointF(picture.left(), picture.top()), images[number - 1]);
        }
        if (W == 15360.0f)
            QCOMPARE(form.label(114).left(), 6395.0f);  // the date line keeps its design width
    }

    // The design as built: 547 labels with their captions, 4 pictures of the
    // design sizes, 14 timers.
    void design()
    {
        WindowFixture window(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
        app::Form1 &form = *window;
        int labels = 0, pictures = 0;
        for (const auto &control : form.designOrder())
            (control->kind() == runtime::ControlKind::Label ? labels : pictures)++;
        QCOMPARE(labels, 547);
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

        for (int number = 1; number <= 14; ++number)
            QCOMPARE(form.timer(number).interval(), number <= 12 ? 1 : number == 13 ? 1000 : 1500);
    }

    // Auto-sized panel labels come out close to their design sizes with the
    // metric-compatible fonts.
    void panelLabelsKeepTheirDesignSize()
    {
        WindowFixture window(QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
        app::Form1 &form = *window;
        QVERIFY(qAbs(form.label(11).width() - 660) <= 150);
        QVERIFY(qAbs(form.label(11).height() - 195) <= 45);
        QVERIFY(qAbs(form.dayCells(1).at(30)->width() - 225) <= 90);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
