// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/scale.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTest>

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(PICTURES_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Left half red, right half blue.
QImage halves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    }
    return image;
}

// Every kind of picture a user may put in the background's place: colour,
// grey, CMYK, palettes, one bit, 16 bits a channel, with and without
// transparent pixels.
QImage pictureOfKind(const QByteArray &kind, QSize size)
{
    QImage colours(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            colours.setPixel(x, y, qRgba(x * 255 / size.width(), y * 255 / size.height(), (x * y) % 256,
                                         kind.contains("transparent") ? (x + y) % 256 : 255));
    }
    if (kind.startsWith("grey"))
        return colours.convertToFormat(QImage::Format_Grayscale8);
    if (kind.startsWith("palette"))
        return colours.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (kind.startsWith("one bit"))
        return colours.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    if (kind.startsWith("16 bits"))
        return colours.convertToFormat(kind.contains("transparent") ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    return kind.contains("alpha") || kind.contains("transparent") ? colours
                                                                   : colours.convertToFormat(QImage::Format_RGB32);
}

// What a window shows of a background: the window colour, the picture over it.
QImage shownOverWindow(const QImage &picture, const QPixmap &asPixmap = {})
{
    QImage window(picture.size() / picture.devicePixelRatio(), QImage::Format_RGB32);
    window.fill(qRgb(0, 128, 128));
    QPainter painter(&window);
    if (asPixmap.isNull())
        painter.drawImage(QPoint(0, 0), picture);
    else
        painter.drawPixmap(QPoint(0, 0), asPixmap);
    return window;
}

} // namespace

class TestCovering : public QObject {
    Q_OBJECT
private slots:
    // Whatever the picture's shape, nothing larger than the picture itself is
    // decoded, and what is kept is about one window: a picture smaller than
    // the window is stretched when drawn, not decoded at the window's size.
    void decodesNoMoreThanShown_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSizeF>("device");
        QTest::newRow("design picture, design screen") << QSize(1024, 868) << QSizeF(1024, 768);
        QTest::newRow("shipped picture, 1920 by 1080") << QSize(3840, 3255) << QSizeF(1920, 1080);
        QTest::newRow("small picture, 4K screen") << QSize(64, 48) << QSizeF(3840, 2160);
        QTest::newRow("GIF strip of 8 by 8968") << QSize(8, 8968) << QSizeF(1024, 768);
        QTest::newRow("JPEG strip of 47424 by 48") << QSize(47424, 48) << QSizeF(1024, 768);
        QTest::newRow("one pixel wide") << QSize(1, 65535) << QSizeF(1920, 1080);
        QTest::newRow("one pixel tall") << QSize(65535, 1) << QSizeF(1920, 1080);
        QTest::newRow("one pixel") << QSize(1, 1) << QSizeF(3840, 2160);
        QTest::newRow("large photo, small screen") << QSize(8000, 6000) << QSizeF(640, 480);
    }
    void decodesNoMoreThanShown()
    {
        QFETCH(QSize, natural);
        QFETCH(QSizeF, device);
        const runtime::CoverPlan plan = runtime::coverPlan(natural, device);
        QVERIFY(plan.decoded.width() <= natural.width() && plan.decoded.height() <= natural.height());
        QVERIFY(QRect(QPoint(0, 0), plan.decoded).contains(plan.clip));
        QVERIFY(!plan.clip.isEmpty());
        // One pixel either side for the rounding outwards.
        QVERIFY(plan.clip.width() <= device.width() + 2 && plan.clip.height() <= device.height() + 2);
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(plan.clip.size())).adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(plan.source));
        // The source keeps the window's shape: the stretch keeps the picture's.
        QVERIFY(qAbs(plan.source.width() / plan.source.height() - device.width() / device.height()) < 1e-9);
    }

    // The design picture on the design screen is read exactly as it is, cut
    // to the screen and drawn pixel for pixel.
    void designScreenIsPixelForPixel()
    {
        const runtime::CoverPlan plan = runtime::coverPlan(QSize(1024, 868), QSizeF(1024, 768));
        QCOMPARE(plan.decoded, QSize(1024, 868));
        QCOMPARE(plan.clip, QRect(0, 0, 1024, 768));
        QCOMPARE(plan.source, QRectF(0, 0, 1024, 768));
    }

    // Where the screen's part of a picture has edges on whole pixels of the
    // picture, that part is cut before it is scaled: its rows land where the
    // cover puts them down to the screen's bottom. Scaled whole to a whole
    // number of rows first, the shipped picture's 3255 rows, 1627.5 at half
    // size, were squashed to 1627.
    void cutBeforeScaling_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("edgeRow");  // the screen's first light row
        // The cover puts the picture's row 360 at the top of both screens,
        // at a half and at two thirds of its size.
        QTest::newRow("JPEG, 1920 by 1080") << QByteArray("JPG") << QSize(1920, 1080) << (2400 - 360) / 2;
        QTest::newRow("PNG, 1920 by 1080") << QByteArray("PNG") << QSize(1920, 1080) << (2400 - 360) / 2;
        QTest::newRow("JPEG, 2560 by 1440") << QByteArray("JPG") << QSize(2560, 1440) << (2400 - 360) * 2 / 3;
    }
    void cutBeforeScaling()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, screen);
        QFETCH(int, edgeRow);
        // Dark above the picture's row 2400, light from it.
        QImage picture(3840, 3255, QImage::Format_RGB32);
        picture.fill(qRgb(40, 40, 40));
        for (int y = 2400; y < picture.height(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(picture.scanLine(y)), picture.width(), qRgb(220, 220, 220));
        const runtime::CoverPlan plan = runtime::coverPlan(picture.size(), QSizeF(screen));
        QCOMPARE(plan.cut, QRect(0, 360, 3840, 2160));
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&out, format.constData(), 100));
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        const QImage image = runtime::readCovering(reader, QSizeF(screen), 1);
        QCOMPARE(image.size(), screen);
        for (const int x : {0, screen.width() / 2, screen.width() - 1}) {
            QVERIFY2(qGray(image.pixel(x, edgeRow - 2)) < 50, "dark above the edge");
            QVERIFY2(qGray(image.pixel(x, edgeRow - 1)) < 60, "dark just above the edge");
            QVERIFY2(qGray(image.pixel(x, edgeRow)) > 200, "light from the edge");
        }
    }

    // A picture drawn at the size a screen shows it is read as it is: the
    // window gets exactly its rows, none shifted by the cover's arithmetic.
    void pictureAtItsShownSizeIsReadAsItIs_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("top");  // the picture's row at the screen's top
        QTest::newRow("design picture, design screen") << QSize(1024, 868) << QSize(1024, 768) << 0;
        QTest::newRow("2.5 times the design, 2560 by 1440") << QSize(2560, 2170) << QSize(2560, 1440) << 240;
        QTest::newRow("3.75 times the design, 3840 by 2160") << QSize(3840, 3255) << QSize(3840, 2160) << 360;
    }
    void pictureAtItsShownSizeIsReadAsItIs()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, screen);
        QFETCH(int, top);
        // Every row its own colour, every column a shade of blue.
        QImage picture(natural, QImage::Format_RGB32);
        for (int y = 0; y < natural.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < natural.width(); ++x)
                row[x] = qRgb(y % 256, y / 256 * 16, x % 256);
        }
        const runtime::CoverPlan plan = runtime::coverPlan(natural, QSizeF(screen));
        QCOMPARE(plan.decoded, natural);
        QCOMPARE(plan.clip, QRect(QPoint(0, top), screen));
        QByteArray bytes = encoded(picture, "PNG");
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        const QImage image = runtime::readCovering(reader, QSizeF(screen), 1);
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), picture.copy(QRect(QPoint(0, top), screen)));
    }

    // Files of a few bytes that declare a thin strip: each is read to one
    // window's frame, within a reader's limit that a scaled decode would pass.
    void stripsAreReadWithinTheLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("limitMB");
        QTest::newRow("GIF of 35 bytes, 8 by 8968") << fixture("tall-strip.gif") << 1;
        QTest::newRow("JPEG of 47424 by 48") << encoded(halves(QSize(47424, 48)), "JPG") << 16;
        QTest::newRow("PNG of 1 by 20000") << encoded(halves(QSize(1, 20000)), "PNG") << 1;
    }
    void stripsAreReadWithinTheLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, limitMB);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        reader.setAllocationLimit(limitMB);
        const QImage image = runtime::readCovering(reader, QSizeF(1024, 768), 1);
        QCOMPARE(image.size(), QSize(1024, 768));
    }

    // A picture past the reader's limit is refused before it is decoded.
    void pastTheLimitIsRefused()
    {
        QByteArray bytes = encoded(halves(QSize(2048, 1024)), "PNG");
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        reader.setAllocationLimit(4);  // the picture takes 8 MB
        QVERIFY(runtime::readCovering(reader, QSizeF(1024, 768), 1).isNull());
    }

    // The background is kept in three bytes a pixel where it is opaque, and
    // premultiplied where some pixel is transparent; the window shows it as it
    // showed the reader's own picture made a pixmap, pixel for pixel. The
    // picture is cut pixel for pixel (the design's proportions: 256 by 217 on
    // 256 by 192), or stretched from a quarter of that.
    void keptFormShowsTheSame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("stretched");
        QTest::addColumn<QImage::Format>("kept");
        for (const bool stretched : {false, true}) {
            const QSize size = stretched ? QSize(64, 54) : QSize(256, 217);
            const char *how = stretched ? ", stretched" : "";
            const auto row = [&](const char *kind, const QByteArray &bytes, QImage::Format kept) {
                QTest::addRow("%s%s", kind, how) << bytes << stretched << kept;
            };
            row("JPEG, colour", encoded(pictureOfKind("colour", size), "JPG"), QImage::Format_RGB888);
            row("JPEG, grey", encoded(pictureOfKind("grey", size), "JPG"), QImage::Format_RGB888);
            row("PNG, colour", encoded(pictureOfKind("colour", size), "PNG"), QImage::Format_RGB888);
            row("PNG, alpha channel, every pixel opaque", encoded(pictureOfKind("alpha", size), "PNG"),
                QImage::Format_RGB888);
            row("PNG, transparent pixels", encoded(pictureOfKind("transparent", size), "PNG"),
                QImage::Format_ARGB32_Premultiplied);
            row("PNG, 16 bits a channel", encoded(pictureOfKind("16 bits", size), "PNG"), QImage::Format_RGB888);
            row("PNG, 16 bits a channel, transparent pixels", encoded(pictureOfKind("16 bits, transparent", size), "PNG"),
                QImage::Format_ARGB32_Premultiplied);
            row("PNG, palette", encoded(pictureOfKind("palette", size), "PNG"), QImage::Format_RGB888);
            row("PNG, palette with transparent pixels", encoded(pictureOfKind("palette, transparent", size), "PNG"),
                QImage::Format_ARGB32_Premultiplied);
            row("BMP, one bit", encoded(pictureOfKind("one bit", size), "BMP"), QImage::Format_RGB888);
        }
        QTest::newRow("JPEG, CMYK, stretched") << fixture("cmyk.jpg") << true << QImage::Format_RGB888;
    }
    void keptFormShowsTheSame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, stretched);
        QFETCH(QImage::Format, kept);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        const QSize screen(256, 192);
        const QImage image = runtime::readCovering(reader, QSizeF(screen), 1);
        QCOMPARE(image.format(), kept);
        QCOMPARE(image.size(), screen);

        // The reader's own picture, cut, stretched as before into four bytes
        // a pixel, and drawn as a pixmap.
        file.seek(0);
        QImageReader own(&file);
        const runtime::CoverPlan plan = runtime::coverPlan(own.size(), QSizeF(screen));
        QImage shown = own.read().copy(plan.clip);
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.size() != screen, stretched);
        if (stretched) {
            QImage frame(screen, shown.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            frame.fill(Qt::transparent);
            QPainter painter(&frame);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(frame.rect()), shown, plan.source);
            painter.end();
            shown = frame;
        }
        QCOMPARE(shownOverWindow(image), shownOverWindow(shown, QPixmap::fromImage(shown)));
    }

    // The stretch of a small picture puts its parts where the cover puts
    // them: the left half left of the middle, at the window's device pixels.
    void smallPictureIsStretched_data()
    {
        QTest::addColumn<qreal>("devicePixelRatio");
        QTest::newRow("ratio 1") << 1.0;
        QTest::newRow("ratio 2") << 2.0;
    }
    void smallPictureIsStretched()
    {
        QFETCH(qreal, devicePixelRatio);
        QByteArray bytes = encoded(halves(QSize(8, 6)), "PNG");
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        QImageReader reader(&file);
        const QImage image = runtime::readCovering(reader, QSizeF(800, 600), devicePixelRatio);
        QCOMPARE(image.size(), (QSizeF(800, 600) * devicePixelRatio).toSize());
        QCOMPARE(image.deviceIndependentSize(), QSizeF(800, 600));
        const int middle = image.height() / 2;
        QCOMPARE(image.pixel(10, middle), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(image.width() - 10, middle), qRgb(0, 0, 255));
    }
};

QTEST_MAIN(TestCovering)
#include "tst_covering.moc"
