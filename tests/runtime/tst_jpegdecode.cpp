// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/jpegdecode.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray fixture(const char *name)
{
    return fileBytes(QStringLiteral(PICTURES_DIR "/") + QLatin1String(name));
}

// Qt's own reader on the same part at the same reduction.
QImage readByQt(QByteArray bytes, int reduction, QRect clip)
{
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    QImageReader reader(&file);
    reader.setClipRect(QRect(clip.topLeft() * reduction, clip.size() * reduction));
    if (reduction != 1)
        reader.setScaledSize(clip.size());
    return reader.read();
}

} // namespace

class TestJpegDecode : public QObject {
    Q_OBJECT
private slots:
    // The pixels are Qt's reader's own, on every subsampling and in
    // progressive files, at every reduction, wherever the part lies: on the
    // blocks' edges or off them, and below rows the decoder skips. The fixtures were made by ImageMagick
    // (plasma fractals, 203 by 157); the shipped pictures are read on the
    // screens that show them at their own size.
    void pixelsAreQtsOwn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reduction");
        QTest::addColumn<QRect>("clip");
        const struct {
            const char *name;
            QByteArray bytes;
        } files[] = {{"4:2:0", fixture("baseline-420.jpg")},
                     {"4:2:2", fixture("baseline-422.jpg")},
                     {"4:4:4 progressive", fixture("progressive-444.jpg")}};
        for (const auto &file : files) {
            QTest::addRow("%s, whole", file.name) << file.bytes << 1 << QRect(0, 0, 203, 157);
            QTest::addRow("%s, off the blocks", file.name) << file.bytes << 1 << QRect(13, 7, 150, 101);
            QTest::addRow("%s, rows skipped", file.name) << file.bytes << 1 << QRect(5, 37, 190, 100);
            QTest::addRow("%s, last row and column", file.name) << file.bytes << 1 << QRect(202, 156, 1, 1);
            QTest::addRow("%s, half", file.name) << file.bytes << 2 << QRect(3, 21, 90, 57);
            QTest::addRow("%s, quarter", file.name) << file.bytes << 4 << QRect(1, 2, 40, 30);
            QTest::addRow("%s, eighth", file.name) << file.bytes << 8 << QRect(0, 0, 25, 19);
        }
        const QByteArray design = fileBytes(QStringLiteral(DESIGN_DIR "/background.jpg"));
        QTest::newRow("design picture, 1024 by 768") << design << 1 << QRect(0, 0, 1024, 768);
        const QByteArray shipped1080 = fileBytes(QStringLiteral(FINER_PICTURES_DIR "/velmar-1080.jpg"));
        QTest::newRow("shipped copy, 1920 by 1080") << shipped1080 << 1 << QRect(0, 240, 1920, 1080);
        const QByteArray shipped4k = fileBytes(QStringLiteral(FINER_PICTURES_DIR "/velmar-4k.jpg"));
        QTest::newRow("shipped copy, 3840 by 2160") << shipped4k << 1 << QRect(0, 360, 3840, 2160);
        QTest::newRow("shipped copy at a half, 1920 by 1080") << shipped4k << 2 << QRect(0, 180, 1920, 1080);
    }
    void pixelsAreQtsOwn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, reduction);
        QFETCH(QRect, clip);
        QVERIFY(!bytes.isEmpty());
        const QImage decoded = runtime::decodeJpegRgb888(bytes, reduction, clip);
        QCOMPARE(decoded.format(), QImage::Format_RGB888);
        const QImage qt = readByQt(bytes, reduction, clip);
        QCOMPARE(qt.size(), clip.size());
        QCOMPARE(decoded, qt.convertToFormat(QImage::Format_RGB888));
    }

    // What it does not decode it leaves to Qt's reader, and a file that is
    // no JPEG, or one whose header is broken, gives nothing.
    void refusesWhatIsNotItsOwn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("reduction");
        QTest::addColumn<QRect>("clip");
        const QByteArray colour = fixture("baseline-420.jpg");
        QImage grey(32, 24, QImage::Format_Grayscale8);
        grey.fill(128);
        QByteArray greyJpeg;
        QBuffer out(&greyJpeg);
        out.open(QIODevice::WriteOnly);
        grey.save(&out, "JPG");
        QTest::newRow("grey") << greyJpeg << 1 << QRect(0, 0, 32, 24);
        QTest::newRow("CMYK") << fixture("cmyk.jpg") << 1 << QRect(0, 0, 24, 16);
        QTest::newRow("a GIF") << fixture("tall-strip.gif") << 1 << QRect(0, 0, 8, 8);
        QTest::newRow("empty") << QByteArray() << 1 << QRect(0, 0, 8, 8);
        QTest::newRow("header cut short") << colour.left(40) << 1 << QRect(0, 0, 8, 8);
        QTest::newRow("part past the picture") << colour << 1 << QRect(100, 100, 104, 8);
        QTest::newRow("part past the reduced picture") << colour << 2 << QRect(0, 0, 103, 8);
        QTest::newRow("reduction of a third") << colour << 3 << QRect(0, 0, 8, 8);
        QTest::newRow("empty part") << colour << 1 << QRect(0, 0, 0, 8);
    }
    void refusesWhatIsNotItsOwn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, reduction);
        QFETCH(QRect, clip);
        QVERIFY(runtime::decodeJpegRgb888(bytes, reduction, clip).isNull());
    }

    // Damaged data past the header is decoded on as Qt's reader decodes it:
    // the library's own warnings are no failure.
    void damagedDataIsDecodedAsByQt()
    {
        QByteArray bytes = fixture("baseline-420.jpg");
        for (qsizetype at = bytes.size() / 2; at < bytes.size() / 2 + 64; ++at)
            bytes[at] = char(0x5a);
        const QRect clip(0, 0, 203, 157);
        const QImage decoded = runtime::decodeJpegRgb888(bytes, 1, clip);
        QCOMPARE(decoded, readByQt(bytes, 1, clip).convertToFormat(QImage::Format_RGB888));
    }
};

QTEST_MAIN(TestJpegDecode)
#include "tst_jpegdecode.moc"
