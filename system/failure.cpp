// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace sys {

namespace {

struct ErrorWords {
    int errorNumber;
    const char *words;
};

// The failures a user's files and folders run into; the rest keep the C library's text.
constexpr std::array<ErrorWords, 16> ErrorTable = {{
    {ENOSPC, "нет места на устройстве"},
    {EDQUOT, "превышена дисковая квота"},
    {ENOENT, "нет такого файла или каталога"},
    {ENOTDIR, "нет такого каталога"},
    {EACCES, "нет доступа"},
    {EPERM, "операция не разрешена"},
    {EROFS, "файловая система только для чтения"},
    {EISDIR, "это каталог"},
    {EEXIST, "файл уже существует"},
    {ELOOP, "слишком много символических ссылок"},
    {ENAMETOOLONG, "слишком длинное имя"},
    {EFBIG, "файл слишком велик"},
    {EIO, "ошибка ввода-вывода"},
    {EMFILE, "слишком много открытых файлов"},
    {ENFILE, "слишком много открытых файлов в системе"},
    {ENXIO, "нет такого устройства"},
}};

struct KindWords {
    unsigned type;
    const char *words;
};

constexpr std::array<KindWords, 6> KindTable = {{
    {S_IFDIR, "это каталог"},
    {S_IFLNK, "это символическая ссылка"},
    {S_IFIFO, "это именованный канал"},
    {S_IFCHR, "это устройство"},
    {S_IFBLK, "это устройство"},
    {S_IFSOCK, "это сокет"},
}};

} // namespace

QString failureReason(int errorNumber)
{
    for (const ErrorWords &entry : ErrorTable) {
        if (entry.errorNumber == errorNumber)
            return QString::fromUtf8(entry.words);
    }
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString tooLargeReason(qint64 limitBytes)
{
    constexpr qint64 KiB = 1024;
    constexpr qint64 MiB = 1024 * KiB;
    if (limitBytes >= MiB && limitBytes % MiB == 0)
        return QStringLiteral("файл больше %1 МБ").arg(limitBytes / MiB);
    if (limitBytes >= KiB && limitBytes % KiB == 0)
        return QStringLiteral("файл больше %1 КБ").arg(limitBytes / KiB);
    return QStringLiteral("файл больше %1 байт").arg(limitBytes);
}

QString notRegularReason(unsigned mode)
{
    for (const KindWords &entry : KindTable) {
        if (entry.type == (mode & S_IFMT))
            return QString::fromUtf8(entry.words);
    }
    return QStringLiteral("это не обычный файл");
}

} // namespace sys
