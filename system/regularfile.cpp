// SPDX-License-Identifier: GPL-3.0-or-later
#include "regularfile.h"

#include "failure.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

bool fails(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

bool openRegularFile(QFile &file, const QString &path, QString *reason)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // Looked at before it is opened, so that no device is ever opened.
    if (native.isEmpty())
        return fails(reason, failureReason(ENOENT));
    if (::stat(native.constData(), &info) != 0)
        return fails(reason, failureReason(errno));
    if (!S_ISREG(info.st_mode))
        return fails(reason, notRegularReason(info.st_mode));
    // Something else may have taken its place since: opened without waiting
    // and looked at again.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fails(reason, failureReason(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fails(reason, notRegularReason(info.st_mode));
    }
    // A regular file never waits for a writer; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fails(reason, failureReason(EIO));
    }
    return true;
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 sizeLimit, QString *reason)
{
    QFile file;
    if (!openRegularFile(file, path, reason))
        return std::nullopt;
    if (file.size() > sizeLimit) {
        fails(reason, tooLargeReason(sizeLimit));
        return std::nullopt;
    }
    // One byte more than it holds, to see whether it has grown past the limit.
    QByteArray bytes = file.read(std::min(file.size(), sizeLimit) + 1);
    if (file.error() != QFileDevice::NoError) {
        fails(reason, failureReason(EIO));
        return std::nullopt;
    }
    if (bytes.size() > sizeLimit) {
        fails(reason, tooLargeReason(sizeLimit));
        return std::nullopt;
    }
    return bytes;
}

} // namespace sys
