// SPDX-License-Identifier: GPL-3.0-or-later
#include "keptpicture.h"

#include "imagememory.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// The file: this header, the key, then from a page's start the pixel rows as
// QImage lays them out, so that they map straight from the file.
struct Header {
    char magic[8];
    quint32 keyBytes;
    qint32 width;
    qint32 height;
    qint32 format;
    qint64 bytesPerLine;
    qint64 pixelOffset;
    double devicePixelRatio;
};
constexpr char Magic[8] = {'Z', 'O', 'R', 'K', 'E', 'P', 'T', '1'};
// Room for any path the key names, and for the pixels of a 7680 by 4320
// screen in four bytes a pixel.
constexpr quint32 KeyLimitBytes = 1 << 20;
constexpr qint64 PixelLimitBytes = qint64(132) << 20;

qint64 roundUpToPage(qint64 bytes)
{
    const auto page = qint64(pageSize());
    return (bytes + page - 1) / page * page;
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// A picture with a colour table would need it kept as well.
bool keepable(QImage::Format format)
{
    return format > QImage::Format_Invalid && format < QImage::NImageFormats && format != QImage::Format_Mono
           && format != QImage::Format_MonoLSB && format != QImage::Format_Indexed8;
}

bool readAll(int descriptor, void *into, qint64 bytes, qint64 offset)
{
    auto *at = static_cast<char *>(into);
    while (bytes > 0) {
        const ssize_t got = ::pread(descriptor, at, std::size_t(bytes), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        bytes -= got;
        offset += got;
    }
    return true;
}

// A mapped file's page that can no longer be read (the file cut short under
// it, or a disk error where it had to be read again) raises SIGBUS at the
// access, which would end the program. Under a kept picture such a page and
// the rest of the picture after it are replaced with zeros: the picture shows
// black there, and the program goes on. A slot is taken while it holds a
// mapping's start.
struct GuardedMapping {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::size_t> bytes{0};
};
std::array<GuardedMapping, 4> guardedMappings;
struct sigaction busErrorBefore {};

void onBusError(int number, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (const GuardedMapping &mapping : guardedMappings) {
        const std::uintptr_t begin = mapping.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = begin + mapping.bytes.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= end)
            continue;
        const std::uintptr_t page = address / pageSize() * pageSize();
        if (::mmap(reinterpret_cast<void *>(page), end - page, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED)
            return;
    }
    // Not a kept picture's: as it would have been without this handler.
    if ((busErrorBefore.sa_flags & SA_SIGINFO) != 0 && busErrorBefore.sa_sigaction) {
        busErrorBefore.sa_sigaction(number, info, context);
    } else if (busErrorBefore.sa_handler != SIG_DFL && busErrorBefore.sa_handler != SIG_IGN) {
        busErrorBefore.sa_handler(number);
    } else {
        // The access faults again, and the signal does what it did before.
        ::sigaction(SIGBUS, &busErrorBefore, nullptr);
    }
}

bool busErrorsGuarded()
{
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &busErrorBefore) == 0;
    }();
    return installed;
}

// Guards `bytes` mapped at `begin`; the guard to release, or null where all
// guards are taken.
GuardedMapping *guard(const void *begin, std::size_t bytes)
{
    if (!busErrorsGuarded())
        return nullptr;
    for (GuardedMapping &mapping : guardedMappings) {
        std::uintptr_t free = 0;
        if (mapping.begin.compare_exchange_strong(free, reinterpret_cast<std::uintptr_t>(begin))) {
            mapping.bytes.store(std::size_t(roundUpToPage(qint64(bytes))), std::memory_order_release);
            return &mapping;
        }
    }
    return nullptr;
}

void unmapGuarded(void *info)
{
    auto *mapping = static_cast<GuardedMapping *>(info);
    ::munmap(reinterpret_cast<void *>(mapping->begin.load(std::memory_order_acquire)),
             mapping->bytes.load(std::memory_order_acquire));
    mapping->bytes.store(0, std::memory_order_release);
    mapping->begin.store(0, std::memory_order_release);
}

// Whether every page of the mapped file range is in memory.
bool inMemory(void *begin, std::size_t bytes)
{
    std::vector<unsigned char> pages((bytes + pageSize() - 1) / pageSize());
    return ::mincore(begin, bytes, pages.data()) == 0
           && std::all_of(pages.begin(), pages.end(), [](unsigned char page) { return (page & 1) != 0; });
}

bool writeAll(int descriptor, const void *from, qint64 bytes)
{
    const auto *at = static_cast<const char *>(from);
    while (bytes > 0) {
        const ssize_t put = ::write(descriptor, at, std::size_t(bytes));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += put;
        bytes -= put;
    }
    return true;
}

// A file stands for itself by where it lies on the disk, whatever the name it
// is reached by: the starts from two folders that link one picture share it.
void appendFile(QByteArray &key, const char *role, const QByteArray &path)
{
    key += role;
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        key += " missing ";
        key += path;
        key += '\n';
        return;
    }
    for (const qint64 value :
         {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec),
          qint64(info.st_mtim.tv_nsec), qint64(info.st_ctim.tv_sec), qint64(info.st_ctim.tv_nsec)}) {
        key += ' ';
        key += QByteArray::number(value);
    }
    key += '\n';
}

// Makes the folders down to `folder` that are missing, for the user alone.
bool makeFolder(const QByteArray &folder)
{
    for (qsizetype slash = folder.indexOf('/', 1); ; slash = folder.indexOf('/', slash + 1)) {
        const QByteArray step = slash < 0 ? folder : folder.left(slash);
        if (::mkdir(step.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    struct stat info {};
    return ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeKept(const QByteArray &name, const QByteArray &key, const QImage &picture)
{
    const qint64 bytesPerLine = imageBytesPerLine(picture.width(), picture.format());
    const qint64 pixels = bytesPerLine * picture.height();
    if (picture.isNull() || !keepable(picture.format()) || picture.bytesPerLine() != bytesPerLine
        || pixels > PixelLimitBytes || quint32(key.size()) > KeyLimitBytes)
        return false;
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : name.left(slash);
    if (!makeFolder(folder))
        return false;
    // Unnamed until it is whole: a process ended halfway leaves nothing.
    Descriptor file(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (file.get() < 0)
        return false;
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.keyBytes = quint32(key.size());
    header.width = picture.width();
    header.height = picture.height();
    header.format = picture.format();
    header.bytesPerLine = bytesPerLine;
    header.pixelOffset = roundUpToPage(qint64(sizeof header) + key.size());
    header.devicePixelRatio = picture.devicePixelRatio();
    const QByteArray padding(header.pixelOffset - qint64(sizeof header) - key.size(), '\0');
    if (!writeAll(file.get(), &header, sizeof header) || !writeAll(file.get(), key.constData(), key.size())
        || !writeAll(file.get(), padding.constData(), padding.size())
        || !writeAll(file.get(), picture.constBits(), pixels))
        return false;
    // The data is on the disk before the file takes its name.
    if (::fdatasync(file.get()) != 0 && errno != EINVAL)
        return false;
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(file.get());
    if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST || ::unlink(name.constData()) != 0)
        return false;
    return ::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
}

} // namespace

QByteArray keptPictureKey(const QStringList &sources, QSize window, qreal devicePixelRatio)
{
    QByteArray key = "window " + QByteArray::number(window.width()) + 'x' + QByteArray::number(window.height())
                     + " ratio " + QByteArray::number(devicePixelRatio, 'g', 17) + "\nqt " + qVersion() + '\n';
    appendFile(key, "program", "/proc/self/exe");
    for (const QString &source : sources)
        appendFile(key, "file", QFile::encodeName(source));
    return key;
}

std::optional<QImage> readKeptPicture(const QString &path, const QByteArray &key)
{
    if (path.isEmpty())
        return {};
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    Header header{};
    if (!readAll(file.get(), &header, sizeof header, 0) || std::memcmp(header.magic, Magic, sizeof Magic) != 0
        || header.keyBytes != quint32(key.size()))
        return {};
    QByteArray stored(key.size(), Qt::Uninitialized);
    if (!readAll(file.get(), stored.data(), stored.size(), sizeof header) || stored != key)
        return {};
    const auto format = QImage::Format(header.format);
    if (!keepable(format) || header.width <= 0 || header.height <= 0
        || header.bytesPerLine != imageBytesPerLine(header.width, format)
        || header.bytesPerLine > PixelLimitBytes / header.height || !(header.devicePixelRatio > 0)
        || header.pixelOffset != roundUpToPage(qint64(sizeof header) + key.size()))
        return {};
    const qint64 pixels = header.bytesPerLine * header.height;
    if (info.st_size != header.pixelOffset + pixels)
        return {};
    // Private and writable, as a decoded image's memory is: a write goes to a
    // copy of its page, never to the file, and the image need not copy itself
    // whole to take its pixel ratio.
    void *mapped =
        ::mmap(nullptr, std::size_t(pixels), PROT_READ | PROT_WRITE, MAP_PRIVATE, file.get(), header.pixelOffset);
    if (mapped == MAP_FAILED)
        return {};
    // Read from the disk, the pixels would come later than a decode.
    GuardedMapping *guarded = inMemory(mapped, std::size_t(pixels)) ? guard(mapped, std::size_t(pixels)) : nullptr;
    if (!guarded) {
        ::munmap(mapped, std::size_t(pixels));
        return {};
    }
    QImage picture(static_cast<uchar *>(mapped), header.width, header.height, header.bytesPerLine, format,
                   unmapGuarded, guarded);
    if (picture.isNull()) {
        unmapGuarded(guarded);
        return {};
    }
    picture.setDevicePixelRatio(header.devicePixelRatio);
    return picture;
}

bool writeKeptPicture(const QString &path, const QByteArray &key, const QImage &picture)
{
    return !path.isEmpty() && writeKept(QFile::encodeName(path), key, picture);
}

KeptPicture::KeptPicture(QString path) : path_(std::move(path))
{
}

QImage KeptPicture::read(const QByteArray &key, const std::function<QImage()> &decode)
{
    if (std::optional<QImage> kept = readKeptPicture(path_, key))
        return *kept;
    QImage decoded = decode();
    if (!path_.isEmpty() && !decoded.isNull()) {
        const std::lock_guard lock(mutex_);
        key_ = key;
        decoded_ = decoded;
    }
    return decoded;
}

void KeptPicture::keepDecoded()
{
    QByteArray key;
    QImage picture;
    {
        const std::lock_guard lock(mutex_);
        std::swap(key, key_);
        std::swap(picture, decoded_);
    }
    if (picture.isNull())
        return;
    // The thread calls nothing of Qt's but the image's own release, so that
    // the program may end while it writes.
    try {
        std::thread([name = QFile::encodeName(path_), key = std::move(key), picture = std::move(picture)] {
            writeKept(name, key, picture);
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: the next start decodes the picture again.
    }
}

} // namespace sys
