// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/textline.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

namespace {

constexpr QRgb Paper = qRgb(200, 220, 180);

// A line drawn at the design's baseline of 60 pixels, 20 from the left, in
// `font` at `scale`, by `draw`.
QImage drawn(const QFont &font, qreal scale, const std::function<void(QPainter &)> &draw)
{
    QImage image(QSize(int(1100 * scale), int(100 * scale)), QImage::Format_RGB32);
    image.fill(Paper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 255));
    draw(painter);
    return image;
}

} // namespace

class TestTextLine : public QObject {
    Q_OBJECT
private slots:
    // The line drawn by the program against Qt's own drawText: the same
    // pixels, but where two glyphs' edges share one (each glyph is filled on
    // its own there, not the line as one shape).
    void asDrawTextDrawsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("pointSize");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("samePixels");  // drawn as drawText draws it
        const QString title = QStringLiteral("Зорелан — морской календарь года");
        QTest::newRow("title at the design's size") << title << 18.0 << true << false << 1.0 << true;
        QTest::newRow("title at 3840 by 2160") << title << 18.0 << true << false << 2.8125 << false;
        QTest::newRow("name at 2560 by 1440") << QStringLiteral("Зорелан") << 27.75 << true << false << 1.875 << false;
        QTest::newRow("clock at 3840 by 2160") << QStringLiteral("19:25:03") << 24.0 << false << false << 2.8125 << false;
        QTest::newRow("a glyph from a fallback font") << QStringLiteral("Год ★ 2027") << 27.75 << false << false << 2.8125 << false;
        QTest::newRow("right-to-left words first") << QStringLiteral("שלום עולם, Год 2027") << 27.75 << false << false << 2.8125 << false;
        QTest::newRow("spaces only") << QStringLiteral("   ") << 27.75 << false << false << 2.8125 << true;
        QTest::newRow("underlined") << QStringLiteral("Рождество") << 27.75 << true << true << 2.8125 << true;
        QTest::newRow("a tab inside") << QStringLiteral("Рождество\tХристово") << 27.75 << false << false << 2.8125 << true;
    }
    void asDrawTextDrawsIt()
    {
        QFETCH(QString, text);
        QFETCH(qreal, pointSize);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(qreal, scale);
        QFETCH(bool, samePixels);
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSizeF(pointSize);
        font.setItalic(italic);
        font.setUnderline(underline);
        const QPointF baseline(20.5, 60);
        const QImage qt = drawn(font, scale, [&](QPainter &painter) { painter.drawText(baseline, text); });
        const QImage line = drawn(font, scale, [&](QPainter &painter) { runtime::drawTextLine(painter, baseline, text); });
        int ink = 0;
        int differing = 0;
        for (int y = 0; y < qt.height(); ++y) {
            for (int x = 0; x < qt.width(); ++x) {
                ink += qt.pixel(x, y) != Paper;
                differing += qt.pixel(x, y) != line.pixel(x, y);
            }
        }
        if (text.trimmed().isEmpty()) {
            QCOMPARE(ink, 0);
        } else {
            QVERIFY2(ink > 500, "Qt drew the text");
        }
        if (samePixels)
            QCOMPARE(differing, 0);
        else
            QVERIFY2(differing * 200 <= ink, qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(ink)));
    }
};

QTEST_MAIN(TestTextLine)
#include "tst_textline.moc"
