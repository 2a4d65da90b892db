// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/datafiles.h"

#include "system/failure.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace sys {

QStringList dataFilePlaces(const QString &name, const QStringList &programPlaces)
{
    QStringList places;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        places << folder + QStringLiteral("/zorelan/") + name;
    return places + programPlaces;
}

QString findDataFile(const QString &name, const QStringList &programPlaces)
{
    const QStringList places = dataFilePlaces(name, programPlaces);
    const auto found = std::find_if(places.cbegin(), places.cend(),
                                    [](const QString &place) { return QFileInfo::exists(place); });
    return found == places.cend() ? QString() : *found;
}

FoundFile firstReadableFile(const QStringList &places)
{
    FoundFile found;
    QStringList passed;
    for (const QString &place : places) {
        const QByteArray native = QFile::encodeName(place);
        struct stat info {};
        if (native.isEmpty() || ::stat(native.constData(), &info) != 0) {
            if (errno != ENOENT && !native.isEmpty())
                passed << QStringLiteral("%1 (%2)").arg(place, failureReason(errno));
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            passed << QStringLiteral("%1 (%2)").arg(place, notRegularReason(info.st_mode));
            continue;
        }
        if (::access(native.constData(), R_OK) != 0) {
            passed << QStringLiteral("%1 (%2)").arg(place, failureReason(errno));
            continue;
        }
        found.path = place;
        break;
    }
    for (const QString &place : passed) {
        found.problems << (found.path.isEmpty() ? QStringLiteral("%1 не годится").arg(place)
                                                : QStringLiteral("%1 не годится, взят %2").arg(place, found.path));
    }
    return found;
}

} // namespace sys
