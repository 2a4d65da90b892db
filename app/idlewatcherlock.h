// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/instance.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace app {

// The idle calendar's watcher holds this lock, beside the calendar's own:
// one watcher per session. Empty where there is no safe runtime folder.
inline QString idleWatcherLockPath()
{
    const QString calendarLock = sys::SingleInstance::defaultLockPath();
    return calendarLock.isEmpty() ? QString()
                                  : QFileInfo(calendarLock).dir().filePath(QStringLiteral("zorelan-idle.lock"));
}

} // namespace app
