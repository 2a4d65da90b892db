// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance.h"

#include "failure.h"
#include "runtimefolder.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// A lock holds a process number and a name: anything longer is no lock of ours.
constexpr qsizetype ContentLimit = 256;

// What a lock that no one holds says of the instance that left it.
QString staleContent(int descriptor)
{
    QByteArray content(ContentLimit, '\0');
    const ssize_t length = ::pread(descriptor, content.data(), size_t(content.size()), 0);
    if (length <= 0)
        return QStringLiteral("она пуста");
    content.truncate(length);
    bool number = false;
    const qint64 owner = content.split('\n').constFirst().toLongLong(&number);
    return number && owner > 0 ? QStringLiteral("её процесса %1 уже нет").arg(owner)
                               : QStringLiteral("в ней не номер процесса");
}

} // namespace

SingleInstance::SingleInstance(QString lockPath) : path_(std::move(lockPath)) {}

SingleInstance::~SingleInstance()
{
    if (descriptor_ < 0)
        return;
    // Removed while still held, so that no later start takes a file on its way out.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(descriptor_);
}

SingleInstance::Result SingleInstance::acquire()
{
    if (path_.isEmpty()) {
        problem_ = QStringLiteral("нет своего каталога для блокировки; запуск без защиты от второго экземпляра");
        return Result::NoLock;
    }
    const QByteArray native = QFile::encodeName(path_);
    QString stale;
    // Once for the lock as it stands; once more after a stale one is removed.
    for (int look = 0; look < 2; ++look) {
        struct stat standing {};
        const bool stood = ::lstat(native.constData(), &standing) == 0;
        // A FIFO, a device or a link is looked at, never opened: an open could
        // wait for a writer or wake a device. A folder is never removed.
        if (stood && !S_ISREG(standing.st_mode) && !S_ISDIR(standing.st_mode)) {
            stale = notRegularReason(standing.st_mode);
            if (::unlink(native.constData()) != 0)
                break;
            continue;
        }
        const int descriptor =
            ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            // A file this user may not open in the user's own folder: a
            // leftover of some other run, removed.
            if (stood && errno == EACCES && look == 0 && ::unlink(native.constData()) == 0) {
                stale = failureReason(EACCES);
                continue;
            }
            problem_ = QStringLiteral("не удалось создать блокировку %1: %2; запуск без защиты от второго экземпляра")
                           .arg(path_, failureReason(errno));
            return Result::NoLock;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int failure = errno;
            ::close(descriptor);
            if (failure == EWOULDBLOCK)
                return Result::AnotherRuns;
            problem_ = QStringLiteral("не удалось занять блокировку %1: %2; запуск без защиты от второго экземпляра")
                           .arg(path_, failureReason(failure));
            return Result::NoLock;
        }
        // An instance on its way out removes its file before it lets go: a
        // hold on a file that no longer has the name guards nothing.
        struct stat held {};
        struct stat named {};
        if (::fstat(descriptor, &held) != 0 || ::stat(native.constData(), &named) != 0 || held.st_ino != named.st_ino
            || held.st_dev != named.st_dev) {
            ::close(descriptor);
            continue;
        }
        if (stood)
            stale = staleContent(descriptor);
        return hold(descriptor, stale);
    }
    problem_ = QStringLiteral("не удалось заменить блокировку %1 (%2); запуск без защиты от второго экземпляра")
                   .arg(path_, stale.isEmpty() ? failureReason(EBUSY) : stale);
    return Result::NoLock;
}

SingleInstance::Result SingleInstance::hold(int descriptor, const QString &stale)
{
    descriptor_ = descriptor;
    if (!stale.isEmpty())
        problem_ = QStringLiteral("устаревшая блокировка %1 заменена (%2)").arg(path_, stale);
    const QByteArray content = QByteArray::number(qint64(::getpid())) + '\n'
                               + QCoreApplication::applicationName().toUtf8() + '\n';
    // For people to read; the hold is what counts, so a failed write is no failure.
    if (::ftruncate(descriptor, 0) == 0)
        (void)!::pwrite(descriptor, content.constData(), size_t(content.size()), 0);
    return Result::Only;
}

QString SingleInstance::lockPathIn(const QString &folder)
{
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/zorelan.lock");
}

QString SingleInstance::defaultLockPath()
{
    return lockPathIn(runtimeFolder().path);
}

} // namespace sys
