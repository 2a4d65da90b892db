// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/settings.h"

#include <QString>

namespace app {

// Where the window reads its names, its picture and its music.
struct DataFiles {
    QString nameDayFile;
    QString pictureFile;
    QString musicFolder;            // holds muz/
    bool musicByWholePath = false;  // not the current directory's: named in full
};

// Each file is the one the settings name, if it is there; else the user's own
// (zorelan/ in the user's data folder), a system data folder's, and last the
// program's: the name days in its folder, the picture and the music in the
// current directory, where the launcher starts it.
DataFiles findDataFiles(const Settings &settings, const QString &programFolder, const QString &currentFolder);

} // namespace app
