// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/datafiles.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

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

} // namespace sys
