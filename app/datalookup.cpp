// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/datalookup.h"

#include "namedays/namedays.h"
#include "system/datafiles.h"

#include <QFileInfo>

namespace app {

namespace {

// The settings' choice while it is a file, else the first of the places; the
// program's own place when there is none, so that a missing file reads as
// missing there.
QString chosenOrFound(const QString &chosen, const QString &name, const QString &programPlace)
{
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        return chosen;
    const QString found = sys::findDataFile(name, {programPlace});
    return found.isEmpty() ? programPlace : found;
}

} // namespace

DataFiles findDataFiles(const Settings &settings, const QString &programFolder, const QString &currentFolder)
{
    DataFiles files{
        .nameDayFile = chosenOrFound(settings.names, QStringLiteral("name.txt"), namedays::nameDayFilePath(programFolder)),
        .pictureFile =
            chosenOrFound(settings.picture, QStringLiteral("velmar.jpg"), currentFolder + QStringLiteral("/Data/velmar.jpg")),
        .musicFolder = currentFolder,
    };
    const QString music = sys::findDataFile(QStringLiteral("muz"), {currentFolder + QStringLiteral("/muz")});
    if (!music.isEmpty() && music != currentFolder + QStringLiteral("/muz")) {
        files.musicFolder = QFileInfo(music).path();
        files.musicByWholePath = true;
    }
    return files;
}

} // namespace app
