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

} // namespace sys
