// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/settings.h"

#include <QString>
#include <QStringList>

namespace app {

// Where the window reads its names, its picture and its music.
struct DataFiles {
    QString nameDayFile;
    QString pictureFile;
    QString musicFolder;            // holds muz/
    bool musicByWholePath = false;  // not the current directory's: named in full
    QStringList problems = {};      // one line per file passed over
    QString finerPictures = {};     // the large copies of the pictures, in the program's folder
    QString keptPictures = {};      // the decoded backgrounds kept between starts; empty keeps none
};

// Each file is the one the settings name, if it is there; else the user's own
// (zorelan/ in the user's data folder), a system data folder's, and last the
// program's: the name days in its folder, the picture and the music in the
// current directory, where the launcher starts it. A folder, a FIFO, a device
// or an unreadable file in a file's place is passed over with a line, and
// the next one is taken. The finer pictures are the program's own, in its
// folder's pictures/; the decoded backgrounds are kept in the user's cache
// folder's zorelan/.
DataFiles findDataFiles(const Settings &settings, const QString &programFolder, const QString &currentFolder);

} // namespace app
