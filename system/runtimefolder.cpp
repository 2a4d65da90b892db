// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtimefolder.h"

#include "failure.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// Why `path` is no folder of `user`'s alone, or the empty text. In a shared
// folder a link is not followed: its maker could point it elsewhere later.
QString unsafeReason(const QString &path, uid_t user, bool followLink)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if ((followLink ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info)) != 0)
        return failureReason(errno);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("это не каталог");
    if (info.st_uid != user)
        return QStringLiteral("каталог другого пользователя");
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("в каталог могут войти другие пользователи");
    if ((info.st_mode & 0700) != 0700)
        return failureReason(EACCES);
    return {};
}

} // namespace

RuntimeFolder runtimeFolder(const QString &xdgRuntimeDir, const QString &tempFolder, uid_t user)
{
    RuntimeFolder folder;
    if (!xdgRuntimeDir.isEmpty()) {
        const QString unsafe = unsafeReason(xdgRuntimeDir, user, true);
        if (unsafe.isEmpty())
            return {.path = xdgRuntimeDir, .problem = {}};
        folder.problem = QStringLiteral("XDG_RUNTIME_DIR=%1 не годится (%2); ").arg(xdgRuntimeDir, unsafe);
    }
    const QString own = tempFolder + QStringLiteral("/zorelan-%1").arg(user);
    const QByteArray native = QFile::encodeName(own);
    // Made by this process: its mode is the one asked for, whatever the umask.
    if (::mkdir(native.constData(), 0700) == 0)
        ::chmod(native.constData(), 0700);
    const QString unsafe = unsafeReason(own, user, false);
    if (unsafe.isEmpty()) {
        folder.path = own;
        if (!folder.problem.isEmpty())
            folder.problem += QStringLiteral("взят %1").arg(own);
        return folder;
    }
    folder.problem += QStringLiteral("каталог %1 не годится (%2); запуск без защиты от второго экземпляра").arg(own, unsafe);
    return folder;
}

RuntimeFolder runtimeFolder()
{
    return runtimeFolder(QFile::decodeName(qgetenv("XDG_RUNTIME_DIR")), QDir::tempPath(), ::geteuid());
}

} // namespace sys
