// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/keptpicture.h"

#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Change = std::function<void(const QString &)>;

const QByteArray Key = "window 300x200 ratio 1\nfile /x/velmar.jpg 1 2 3 4 5 6 7\n";

// A picture with something in every row, so that a row out of place shows.
QImage sample(QSize size, QImage::Format format, qreal ratio = 1)
{
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    QLinearGradient across(0, 0, size.width(), size.height());
    across.setColorAt(0, QColor(200, 40, 10, 255));
    across.setColorAt(1, QColor(10, 90, 230, 160));
    painter.fillRect(drawn.rect(), across);
    painter.end();
    QImage picture = drawn.convertToFormat(format);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

bool sameImage(const QImage &kept, const QImage &picture)
{
    return kept.format() == picture.format() && kept.size() == picture.size()
           && kept.devicePixelRatio() == picture.devicePixelRatio() && kept == picture;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The header's fields, at the offsets the writer lays them out.
constexpr int FormatAt = 20;
constexpr int RowBytesAt = 24;
constexpr int PixelOffsetAt = 32;

void putInt32(QByteArray &bytes, int at, qint32 value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void putInt64(QByteArray &bytes, int at, qint64 value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestKeptPicture : public QObject {
    Q_OBJECT
private slots:
    void keptAsDecoded_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<qreal>("ratio");
        // Three bytes a pixel and an odd width: rows padded to whole words.
        QTest::newRow("RGB888, odd width") << QSize(333, 201) << QImage::Format_RGB888 << 1.0;
        QTest::newRow("premultiplied alpha") << QSize(300, 200) << QImage::Format_ARGB32_Premultiplied << 1.0;
        QTest::newRow("RGB32 at pixel ratio 2") << QSize(640, 360) << QImage::Format_RGB32 << 2.0;
        QTest::newRow("grey") << QSize(101, 7) << QImage::Format_Grayscale8 << 1.25;
        // Larger than one large page: the size of a 1920 by 1080 screen.
        QTest::newRow("screen") << QSize(1920, 1080) << QImage::Format_RGB888 << 1.0;
    }

    void keptAsDecoded()
    {
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        QFETCH(qreal, ratio);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cache/zorelan/background"));
        const QImage picture = sample(size, format, ratio);
        QVERIFY(sys::writeKeptPicture(path, Key, picture));
        // Its folders are the user's alone.
        QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("cache/zorelan"))).permissions() & 0x077, 0);

        std::optional<QImage> kept = sys::readKeptPicture(path, Key);
        QVERIFY(kept);
        QVERIFY(sameImage(*kept, picture));
        // A write to the image read changes the image, never the file.
        const QByteArray file = contentOf(path);
        kept->setPixel(0, 0, 0);
        kept->bits()[kept->sizeInBytes() - 1] ^= 0xff;
        QCOMPARE(contentOf(path), file);
        QVERIFY(sameImage(*sys::readKeptPicture(path, Key), picture));
        QVERIFY(!sys::readKeptPicture(path, Key + "other"));
    }

    void notKept_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("null") << QImage();
        QTest::newRow("colour table") << sample(QSize(64, 64), QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("mono") << QImage(64, 64, QImage::Format_Mono);
    }

    void notKept()
    {
        QFETCH(QImage, picture);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("background"));
        QVERIFY(!sys::writeKeptPicture(path, Key, picture));
        QVERIFY(!QFileInfo::exists(path));
    }

    // Every damaged or foreign kept file is passed over, never shown in part.
    void refused_data()
    {
        QTest::addColumn<Change>("damage");
        const auto edit = [](std::function<void(QByteArray &)> change) {
            return Change([change](const QString &path) {
                QByteArray bytes = contentOf(path);
                change(bytes);
                QFile::remove(path);
                QVERIFY(writeBytes(path, bytes));
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            });
        };
        QTest::newRow("cut short") << edit([](QByteArray &bytes) { bytes.chop(1); });
        QTest::newRow("padded") << edit([](QByteArray &bytes) { bytes.append('\0'); });
        QTest::newRow("header only") << edit([](QByteArray &bytes) { bytes.truncate(40); });
        QTest::newRow("empty") << edit([](QByteArray &bytes) { bytes.clear(); });
        QTest::newRow("another magic") << edit([](QByteArray &bytes) { bytes[7] = '9'; });
        QTest::newRow("another key") << edit([](QByteArray &bytes) { bytes[48 + 7] ^= 1; });
        QTest::newRow("colour table") << edit([](QByteArray &bytes) { putInt32(bytes, FormatAt, QImage::Format_Indexed8); });
        QTest::newRow("no format") << edit([](QByteArray &bytes) { putInt32(bytes, FormatAt, 0); });
        QTest::newRow("format past the last") << edit([](QByteArray &bytes) { putInt32(bytes, FormatAt, 1000); });
        QTest::newRow("rows not as QImage lays them") << edit([](QByteArray &bytes) { putInt64(bytes, RowBytesAt, 904); });
        QTest::newRow("pixels off the page") << edit([](QByteArray &bytes) { putInt64(bytes, PixelOffsetAt, 100); });
        QTest::newRow("rows past any limit") << edit([](QByteArray &bytes) {
            putInt32(bytes, 12, 1 << 28);
            putInt64(bytes, RowBytesAt, qint64(3) << 28);
        });
        QTest::newRow("writable by others") << Change([](const QString &path) {
            ::chmod(QFile::encodeName(path).constData(), 0622);
        });
        QTest::newRow("a FIFO") << Change([](const QString &path) {
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        });
        QTest::newRow("a folder") << Change([](const QString &path) {
            QFile::remove(path);
            QVERIFY(QDir().mkdir(path));
        });
    }

    void refused()
    {
        QFETCH(Change, damage);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("background"));
        QVERIFY(sys::writeKeptPicture(path, Key, sample(QSize(300, 200), QImage::Format_RGB888)));
        QVERIFY(sys::readKeptPicture(path, Key));
        damage(path);
        QVERIFY(!sys::readKeptPicture(path, Key));
    }

    // Read from the disk, the kept pixels would come later than a decode.
    void passedOverWhenNotInMemory()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("background"));
        QVERIFY(sys::writeKeptPicture(path, Key, sample(QSize(1920, 1080), QImage::Format_RGB888)));
        const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(file >= 0);
        ::fsync(file);
        ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
        struct stat info {};
        ::fstat(file, &info);
        void *mapped = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_SHARED, file, 0);
        std::vector<unsigned char> pages(std::size_t(info.st_size + 4095) / 4096);
        const bool evicted = mapped != MAP_FAILED && ::mincore(mapped, std::size_t(info.st_size), pages.data()) == 0
                             && (pages.back() & 1) == 0;
        ::munmap(mapped, std::size_t(info.st_size));
        ::close(file);
        if (!evicted)
            QSKIP("this file system keeps the file in memory");
        QVERIFY(!sys::readKeptPicture(path, Key));
        // Once read again, it is in memory.
        QVERIFY(!contentOf(path).isEmpty());
        QVERIFY(sys::readKeptPicture(path, Key));
    }

    // The file cut short under a picture already shown: the rows it lost read
    // black, and the program goes on.
    void cutUnderThePicture()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("background"));
        const QImage picture = sample(QSize(1024, 768), QImage::Format_RGB888);
        QVERIFY(sys::writeKeptPicture(path, Key, picture));
        std::optional<QImage> kept = sys::readKeptPicture(path, Key);
        QVERIFY(kept);
        const qint64 size = QFileInfo(path).size();
        QCOMPARE(::truncate(QFile::encodeName(path).constData(), size - picture.sizeInBytes() / 2), 0);

        const int half = picture.height() / 2;
        const QImage shown = kept->convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(0, 0, picture.width(), half - 1),
                 picture.convertToFormat(QImage::Format_RGB32).copy(0, 0, picture.width(), half - 1));
        QImage black(picture.width(), 8, QImage::Format_RGB32);
        black.fill(Qt::black);
        QCOMPARE(shown.copy(0, picture.height() - 8, picture.width(), 8), black);
        QCOMPARE(shown.copy(0, half + 1, picture.width(), 8), black);
    }

    void failedWriteKeepsTheOneBefore()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("background"));
        const QImage before = sample(QSize(300, 200), QImage::Format_RGB888);
        QVERIFY(sys::writeKeptPicture(path, Key, before));
        {
            const FileSizeLimit full(64 * 1024);
            QVERIFY(!sys::writeKeptPicture(path, Key + "new", sample(QSize(1920, 1080), QImage::Format_RGB888)));
        }
        QVERIFY(sameImage(*sys::readKeptPicture(path, Key), before));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("background")});

        // A file where its folder should be.
        QVERIFY(writeBytes(folder.filePath(QStringLiteral("zorelan")), "x"));
        QVERIFY(!sys::writeKeptPicture(folder.filePath(QStringLiteral("zorelan/background")), Key, before));
    }

    void keyFollowsTheSources_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("same");
        const auto none = [](const QString &) {};
        QTest::newRow("nothing changed") << Change(none) << QSize(1920, 1080) << 1.0
                                         << true;
        QTest::newRow("another window") << Change(none) << QSize(2560, 1440) << 1.0
                                        << false;
        QTest::newRow("another pixel ratio") << Change(none) << QSize(1920, 1080) << 1.5
                                             << false;
        QTest::newRow("the picture written again, as long as before")
            << Change([](const QString &folder) {
                   QTest::qWait(20);
                   QVERIFY(writeBytes(folder + QStringLiteral("/velmar.jpg"), "PICTURE2"));
               })
            << QSize(1920, 1080) << 1.0 << false;
        QTest::newRow("another picture under the name")
            << Change([](const QString &folder) {
                   QVERIFY(writeBytes(folder + QStringLiteral("/other.jpg"), "PICTURE1"));
                   QVERIFY(::rename(QFile::encodeName(folder + QStringLiteral("/other.jpg")).constData(),
                                    QFile::encodeName(folder + QStringLiteral("/velmar.jpg")).constData()) == 0);
               })
            << QSize(1920, 1080) << 1.0 << false;
        QTest::newRow("a copy that was missing")
            << Change([](const QString &folder) {
                   QVERIFY(writeBytes(folder + QStringLiteral("/velmar-4k.jpg"), "COPY"));
               })
            << QSize(1920, 1080) << 1.0 << false;
        QTest::newRow("the picture gone")
            << Change([](const QString &folder) {
                   QVERIFY(QFile::remove(folder + QStringLiteral("/velmar.jpg")));
               })
            << QSize(1920, 1080) << 1.0 << false;
    }

    void keyFollowsTheSources()
    {
        QFETCH(Change, change);
        QFETCH(QSize, window);
        QFETCH(qreal, ratio);
        QFETCH(bool, same);
        QTemporaryDir folder;
        QVERIFY(writeBytes(folder.filePath(QStringLiteral("velmar.jpg")), "PICTURE1"));
        const QStringList sources{folder.filePath(QStringLiteral("velmar.jpg")),
                                  folder.filePath(QStringLiteral("velmar-4k.jpg"))};
        const QByteArray before = sys::keptPictureKey(sources, QSize(1920, 1080), 1.0);
        change(folder.path());
        QCOMPARE(sys::keptPictureKey(sources, window, ratio) == before, same);
    }

    // Starts from two folders that link one picture share its kept copy.
    void keyIsTheFilesNotTheirNames()
    {
        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("velmar.jpg"));
        QVERIFY(writeBytes(picture, "PICTURE1"));
        QVERIFY(QDir().mkdir(folder.filePath(QStringLiteral("linked"))));
        QVERIFY(QFile::link(picture, folder.filePath(QStringLiteral("linked/velmar.jpg"))));
        const QString missing = folder.filePath(QStringLiteral("velmar-4k.jpg"));
        QCOMPARE(sys::keptPictureKey({folder.filePath(QStringLiteral("linked/velmar.jpg")), missing}, QSize(800, 600), 1),
                 sys::keptPictureKey({picture, missing}, QSize(800, 600), 1));
        // A missing file is told by its place.
        QVERIFY(sys::keptPictureKey({picture, missing}, QSize(800, 600), 1)
                != sys::keptPictureKey({picture, missing + u'x'}, QSize(800, 600), 1));
    }

    // One start decodes and keeps; the next reads what was kept.
    void decodedOnceAndKept()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("zorelan/background"));
        const QImage picture = sample(QSize(1920, 1080), QImage::Format_RGB888);
        int decodes = 0;
        const auto decode = [&] {
            ++decodes;
            return picture;
        };
        sys::KeptPicture first(path);
        QVERIFY(sameImage(first.read(Key, decode), picture));
        QCOMPARE(decodes, 1);
        first.keepDecoded();
        QTRY_VERIFY(sys::readKeptPicture(path, Key));
        const ino_t kept = inodeOf(path);

        sys::KeptPicture second(path);
        QVERIFY(sameImage(second.read(Key, decode), picture));
        QCOMPARE(decodes, 1);
        // Read from its copy, it is not written again.
        second.keepDecoded();
        first.keepDecoded();
        QTest::qWait(100);
        QCOMPARE(inodeOf(path), kept);

        // Another key decodes and keeps anew.
        sys::KeptPicture third(path);
        QVERIFY(sameImage(third.read(Key + "other", decode), picture));
        QCOMPARE(decodes, 2);
        third.keepDecoded();
        QTRY_VERIFY(sys::readKeptPicture(path, Key + "other"));
        QVERIFY(!sys::readKeptPicture(path, Key));
    }

    void nothingKeptWithoutAPlace()
    {
        int decodes = 0;
        sys::KeptPicture none{QString()};
        const QImage picture = sample(QSize(64, 64), QImage::Format_RGB888);
        QVERIFY(sameImage(none.read(Key, [&] {
            ++decodes;
            return picture;
        }),
                          picture));
        none.keepDecoded();
        QCOMPARE(decodes, 1);
        QVERIFY(!sys::readKeptPicture(QString(), Key));
    }
};

QTEST_GUILESS_MAIN(TestKeptPicture)
#include "tst_keptpicture.moc"
