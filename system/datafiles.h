// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// The places a data file (or folder) is looked for, first first: `name` in
// the zorelan folder of the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share), then in that of each system data folder ($XDG_DATA_DIRS),
// then the program's own places, `programPlaces`, as given.
QStringList dataFilePlaces(const QString &name, const QStringList &programPlaces);

// The first of those places where something of that name exists, or the
// empty text. A user's own file thus takes the place of the installed one.
QString findDataFile(const QString &name, const QStringList &programPlaces);

struct FoundFile {
    QString path;          // empty where none of the places holds one
    QStringList problems;  // one line per place passed over
};

// The first of `places` where a regular file stands that this user may read.
// A place where something else stands (a folder, a FIFO, a device, a file
// that may not be read) is passed over with a line naming it and the file
// taken instead; nothing there is opened, so nothing can wait. A place where
// nothing stands is passed over without a word.
FoundFile firstReadableFile(const QStringList &places);

} // namespace sys
