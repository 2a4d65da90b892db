// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/picturefile.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <limits>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Noise, so that the pixel data is long and a cut lands inside it.
QImage noisyPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 8);
        }
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(PICTURES_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT
private slots:
    // Where the process may make no more threads, the job is done at once by
    // the caller. First of the cases, so that the child forked for it finds
    // no other thread of the test's mid-way.
    void withoutThreads()
    {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // A limit on threads holds only for a user without privileges.
            const rlimit none{0, 0};
            const bool limited = (::getuid() != 0 || ::setuid(65534) == 0) && ::setrlimit(RLIMIT_NPROC, &none) == 0;
            bool refused = false;
            try {
                std::thread([] {}).join();
            } catch (const std::system_error &) {
                refused = true;
            }
            int status = 2;
            // The child never returns to the test: whatever the worker does
            // ends it here.
            try {
                if (limited && refused) {
                    sys::PictureWorker worker([picture] { return picture; }, std::chrono::seconds(10));
                    status = worker.take(std::chrono::milliseconds(0)).value_or(QImage()) == picture ? 0 : 1;
                }
            } catch (...) {
                status = 3;
            }
            ::_exit(status);
        }
        int status = 0;
        pid_t ended = 0;
        for (int waited = 0; ended == 0 && waited < 1000; ++waited) {
            ended = ::waitpid(child, &status, WNOHANG);
            if (ended == 0)
                QThread::msleep(10);
        }
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            QFAIL("the worker did not end within 10 s");
        }
        QCOMPARE(ended, child);
        QVERIFY2(WIFEXITED(status), "the worker ended the process");
        QVERIFY2(WEXITSTATUS(status) != 3, "the worker threw");
        if (WEXITSTATUS(status) == 2)
            QSKIP("threads cannot be limited here");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // Whole pictures, as their writers made them.
    void complete_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QImage picture = noisyPicture(QSize(40, 30));
        QTest::newRow("JPEG") << encoded(picture, "JPG");
        QTest::newRow("progressive JPEG") << encoded(picture, "JPG", true);
        QTest::newRow("JPEG with bytes after its end") << encoded(picture, "JPG") + QByteArray(100, '\0');
        QTest::newRow("GIF of two frames with extensions") << fixture("two-frames.gif");
        QTest::newRow("BMP, 24 bits") << encoded(picture.convertToFormat(QImage::Format_RGB888), "BMP");
        QTest::newRow("BMP, 8 bits") << encoded(picture.convertToFormat(QImage::Format_Indexed8), "BMP");
        QTest::newRow("PNG") << encoded(picture, "PNG");
        QTest::newRow("no picture at all") << QByteArray("this is no picture");
    }
    void complete()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(bytes.size() > 4);
        QVERIFY(sys::pictureIsComplete(bytes));
    }

    // Cut anywhere before its end, a JPEG, a GIF or a BMP is not complete:
    // every length from the format's signature on is tried (a shorter piece
    // is no picture to any decoder).
    void cutShort_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QImage picture = noisyPicture(QSize(24, 16));
        QTest::newRow("JPEG") << encoded(picture, "JPG");
        QTest::newRow("progressive JPEG") << encoded(picture, "JPG", true);
        QTest::newRow("GIF") << fixture("two-frames.gif");
        QTest::newRow("BMP") << encoded(picture.convertToFormat(QImage::Format_RGB888), "BMP");
    }
    void cutShort()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(sys::pictureIsComplete(bytes));
        for (qsizetype length = 6; length < bytes.size(); ++length)
            QVERIFY2(!sys::pictureIsComplete(bytes.left(length)), qPrintable(QString::number(length)));
    }

    // Headers that declare what no file holds: sizes at the ends of their
    // range, rows past 64 bits, an offset past the end.
    void falseBmpHeaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("complete");
        const auto header = [](qint32 width, qint32 height, quint16 bits, quint32 compression, quint32 imageSize) {
            QByteArray bytes(54, '\0');
            char *data = bytes.data();
            qToLittleEndian<quint16>(0x4D42, data);
            qToLittleEndian<quint32>(54, data + 10);
            qToLittleEndian<quint32>(40, data + 14);
            qToLittleEndian<qint32>(width, data + 18);
            qToLittleEndian<qint32>(height, data + 22);
            qToLittleEndian<quint16>(bits, data + 28);
            qToLittleEndian<quint32>(compression, data + 30);
            qToLittleEndian<quint32>(imageSize, data + 34);
            return bytes;
        };
        constexpr qint32 Least = std::numeric_limits<qint32>::min();
        constexpr qint32 Most = std::numeric_limits<qint32>::max();
        QTest::newRow("found by the fuzzer, 38 bytes") << fixture("extreme-header.bmp") << false;
        QTest::newRow("least width and height") << header(Least, Least, 32, 0, 0) << false;
        QTest::newRow("widest, 65535 bits a pixel") << header(Most, 1, 0xFFFF, 0, 0) << false;
        QTest::newRow("tallest, one bit wide") << header(1, Least, 1, 3, 0) << false;
        QTest::newRow("compressed, longest data") << header(4, 4, 8, 1, 0xFFFFFFFF) << false;
        QTest::newRow("no pixels") << header(0, Least, 24, 0, 0) << true;
        QTest::newRow("one row held") << header(1, -1, 24, 0, 0) + QByteArray(4, '\0') << true;
        QTest::newRow("one row of two held") << header(1, 2, 24, 0, 0) + QByteArray(4, '\0') << false;
    }
    void falseBmpHeaders()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, complete);
        QCOMPARE(sys::pictureIsComplete(bytes), complete);
    }

    // A picture ready in time is taken at once; one that comes later is
    // handed over when it comes.
    void takesOrHandsOver()
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::cyan);
        sys::PictureWorker quick([picture] { return picture; }, std::chrono::seconds(10));
        QCOMPARE(quick.take(std::chrono::seconds(10)).value_or(QImage()), picture);
        QVERIFY(!quick.take(std::chrono::seconds(0)).has_value());  // once

        sys::PictureWorker late(
            [picture] {
                QThread::msleep(200);
                return picture;
            },
            std::chrono::seconds(10));
        QSignalSpy arrived(&late, &sys::PictureWorker::arrived);
        QVERIFY(!late.take(std::chrono::milliseconds(0)).has_value());
        QVERIFY(arrived.wait(5000));
        QCOMPARE(arrived.count(), 1);
        QCOMPARE(arrived.at(0).at(0).value<QImage>(), picture);
    }

    // A job longer than the time limit hands over nothing; a job stuck in a
    // read does not hold back the worker's end.
    void timeLimit()
    {
        QTemporaryDir dir;
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        {
            sys::PictureWorker stuck(
                [fifo] {
                    // Blocks until a writer comes.
                    const int fd = ::open(fifo.constData(), O_RDONLY);
                    if (fd >= 0)
                        ::close(fd);
                    return QImage(4, 4, QImage::Format_RGB32);
                },
                std::chrono::milliseconds(100));
            QSignalSpy arrived(&stuck, &sys::PictureWorker::arrived);
            QVERIFY(!stuck.take(std::chrono::milliseconds(50)).has_value());
            QTest::qWait(300);
            QVERIFY(!stuck.take(std::chrono::milliseconds(0)).has_value());
            // A writer frees the job after its time limit: it is dropped.
            const int writer = ::open(fifo.constData(), O_WRONLY);
            QVERIFY(writer >= 0);
            ::close(writer);
            QTest::qWait(200);
            QCOMPARE(arrived.count(), 0);
        }
        {
            sys::PictureWorker stuck(
                [fifo] {
                    const int fd = ::open(fifo.constData(), O_RDONLY);
                    if (fd >= 0)
                        ::close(fd);
                    return QImage();
                },
                std::chrono::seconds(10));
            QVERIFY(!stuck.take(std::chrono::milliseconds(20)).has_value());
        }  // left behind, still waiting for a writer
        // Free it, so that the test leaves no thread waiting.
        const int writer = ::open(fifo.constData(), O_WRONLY);
        QVERIFY(writer >= 0);
        ::close(writer);
    }
};

QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
