// SPDX-License-Identifier: GPL-3.0-or-later
#include "regularfile.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

bool openRegularFile(QFile &file, const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // Looked at before it is opened, so that no device is ever opened.
    if (native.isEmpty() || ::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Something else may have taken its place since: opened without waiting
    // and looked at again.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // A regular file never waits for a writer; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 sizeLimit)
{
    QFile file;
    if (!openRegularFile(file, path) || file.size() > sizeLimit)
        return std::nullopt;
    // One byte more than it holds, to see whether it has grown past the limit.
    QByteArray bytes = file.read(std::min(file.size(), sizeLimit) + 1);
    if (bytes.size() > sizeLimit || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace sys
