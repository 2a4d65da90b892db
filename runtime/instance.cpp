// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance.h"

#include <QDir>
#include <QStandardPaths>

namespace runtime {

SingleInstance::SingleInstance(const QString &lockPath) : lock_(lockPath)
{
    // A lock never goes stale by age: only a dead owner frees it.
    lock_.setStaleLockTime(0);
}

bool SingleInstance::acquire()
{
    return lock_.tryLock(0);
}

QString SingleInstance::defaultLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/zorelan.lock");
}

} // namespace runtime
