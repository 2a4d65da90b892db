// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/imagememory.h"

#include <QTest>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

const std::size_t Page = std::size_t(sysconf(_SC_PAGESIZE));
constexpr std::uintptr_t LargePage = std::uintptr_t(2) << 20;

// Whether every page of [begin, begin + bytes) is mapped and present;
// nothing where any of it is unmapped.
std::optional<bool> allPresent(const void *begin, std::size_t bytes)
{
    const auto first = reinterpret_cast<std::uintptr_t>(begin) / Page * Page;
    const std::size_t length = reinterpret_cast<std::uintptr_t>(begin) + bytes - first;
    std::vector<unsigned char> present((length + Page - 1) / Page);
    if (mincore(reinterpret_cast<void *>(first), length, present.data()) != 0)
        return std::nullopt;
    for (unsigned char page : present)
        if (!(page & 1))
            return false;
    return true;
}

bool kernelPopulates()
{
    void *page = mmap(nullptr, Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool done = madvise(page, Page, 23 /* MADV_POPULATE_WRITE */) == 0;
    munmap(page, Page);
    return done;
}

} // namespace

class TestImageMemory : public QObject {
    Q_OBJECT
private slots:
    // Laid out as QImage lays out its own, so that the decoder and every
    // painter see the same rows; a large one starts on a large page.
    void layout_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<bool>("large");
        QTest::newRow("small: a plain image") << QSize(300, 200) << QImage::Format_RGB888 << false;
        QTest::newRow("1920 by 1080, three bytes") << QSize(1920, 1080) << QImage::Format_RGB888 << true;
        QTest::newRow("odd width: padded rows") << QSize(1001, 3001) << QImage::Format_RGB888 << true;
        QTest::newRow("3840 by 2160, four bytes") << QSize(3840, 2160) << QImage::Format_RGB32 << true;
    }
    void layout()
    {
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        QFETCH(bool, large);
        QImage image = sys::imageInLargePages(size, format);
        const QImage plain(size, format);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), format);
        QCOMPARE(image.bytesPerLine(), plain.bytesPerLine());
        QCOMPARE(image.sizeInBytes(), plain.sizeInBytes());
        QCOMPARE(reinterpret_cast<std::uintptr_t>(image.constBits()) % LargePage == 0, large);
        // Every row is written and read back, the last byte included.
        image.fill(QColor(10, 20, 30));
        QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), QColor(10, 20, 30));
        QCOMPARE(image.pixelColor(0, 0), QColor(10, 20, 30));
    }

    // A copy that is changed has memory of its own; the memory goes back when
    // the last image on it goes.
    void copiesAndRelease()
    {
        QImage image = sys::imageInLargePages(QSize(2000, 1500), QImage::Format_RGB888);
        image.fill(Qt::white);
        const uchar *bits = image.constBits();
        const std::size_t bytes = std::size_t(image.sizeInBytes());
        {
            QImage changed = image;
            changed.setPixelColor(0, 0, Qt::black);
            QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
            QCOMPARE(changed.pixelColor(0, 0), QColor(Qt::black));
            const QImage shared = image;
            image = QImage();
            QCOMPARE(allPresent(bits, bytes), std::optional<bool>(true));
            QCOMPARE(shared.pixelColor(1999, 1499), QColor(Qt::white));
        }
        QCOMPARE(allPresent(bits, bytes), std::nullopt);
    }

    void noImage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("empty") << QSize(0, 1080) << QImage::Format_RGB888;
        QTest::newRow("negative") << QSize(-5, 5) << QImage::Format_RGB888;
        QTest::newRow("no format") << QSize(1920, 1080) << QImage::Format_Invalid;
    }
    void noImage()
    {
        QFETCH(QSize, size);
        QFETCH(QImage::Format, format);
        QVERIFY(sys::imageInLargePages(size, format).isNull());
    }

    // The pages are present once the object is gone, and what they held is
    // untouched: the range need not start or end on a page.
    void pagesAhead_data()
    {
        QTest::addColumn<std::size_t>("offset");
        QTest::addColumn<std::size_t>("trim");
        QTest::newRow("whole pages") << std::size_t(0) << std::size_t(0);
        QTest::newRow("inside the first and last page") << std::size_t(100) << std::size_t(300);
    }
    void pagesAhead()
    {
        QFETCH(std::size_t, offset);
        QFETCH(std::size_t, trim);
        if (!kernelPopulates())
            QSKIP("this kernel cannot make pages present ahead");
        const std::size_t length = 64 * Page;
        auto *memory = static_cast<unsigned char *>(
            mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        QVERIFY(memory != MAP_FAILED);
        memory[offset] = 7;
        QCOMPARE(allPresent(memory, length), std::optional<bool>(false));
        { const sys::PagesAhead ahead(memory + offset, length - offset - trim); }
        QCOMPARE(allPresent(memory, length), std::optional<bool>(true));
        QCOMPARE(memory[offset], 7);
        for (std::size_t at = 0; at < length; at += Page / 2)
            QCOMPARE(memory[at], at == offset ? 7 : 0);
        munmap(memory, length);
    }

    // Memory already given back is no fault.
    void pagesAheadOfUnmapped()
    {
        const std::size_t length = 16 * Page;
        void *memory = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(memory != MAP_FAILED);
        munmap(memory, length);
        { const sys::PagesAhead ahead(memory, length); }
        QCOMPARE(allPresent(memory, length), std::nullopt);
    }
};

QTEST_APPLESS_MAIN(TestImageMemory)
#include "tst_imagememory.moc"
