// SPDX-License-Identifier: GPL-3.0-or-later
#include "savefile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace sys {

bool saveWhole(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Uncommitted, the new file is removed as `file` goes. A write that failed
    // on the way is remembered: the commit then removes it and answers false.
    return write(file) && file.commit();
}

} // namespace sys
