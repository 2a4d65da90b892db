// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/datalookup.h"

#include "namedays/namedays.h"
#include "system/datafiles.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace app {

namespace {

// The settings' choice while it is a file that can be read, else the first
// such of the places; the program's own place when there is none, so that a
// missing file reads as missing there.
QString chosenOrFound(const QString &chosen, const QString &name, const QString &programPlace, QStringList &problems)
{
    QStringList places = sys::dataFilePlaces(name, {programPlace});
    if (!chosen.isEmpty())
        places.prepend(chosen);
    const sys::FoundFile found = sys::firstReadableFile(places);
    problems += found.problems;
    return found.path.isEmpty() ? programPlace : found.path;
}

} // namespace

DataFiles findDataFiles(const Settings &settings, const QString &programFolder, const QString &currentFolder)
{
    QStringList problems;
    DataFiles files{
        .nameDayFile = chosenOrFound(settings.names, QStringLiteral("name.txt"), namedays::nameDayFilePath(programFolder),
                                     problems),
        .pictureFile = chosenOrFound(settings.picture, QStringLiteral("velmar.jpg"),
                                     currentFolder + QStringLiteral("/Data/velmar.jpg"), problems),
        .musicFolder = currentFolder,
    };
    files.problems = problems;
    files.finerPictures = programFolder + QStringLiteral("/pictures");
    if (const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation); !cache.isEmpty())
        files.keptPictures = cache + QStringLiteral("/zorelan");
    const QString music = sys::findDataFile(QStringLiteral("muz"), {currentFolder + QStringLiteral("/muz")});
    if (!music.isEmpty() && music != currentFolder + QStringLiteral("/muz")) {
        files.musicFolder = QFileInfo(music).path();
        files.musicByWholePath = true;
    }
    return files;
}

} // namespace app
