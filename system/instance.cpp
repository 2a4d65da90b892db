// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sys {

SingleInstance::SingleInstance(const QString &lockPath) : lock_(lockPath), path_(lockPath)
{
    // A lock never goes stale by age: only a dead owner frees it.
    lock_.setStaleLockTime(0);
}

SingleInstance::Result SingleInstance::acquire()
{
    if (lock_.tryLock(0))
        return Result::Only;
    const QFileInfo standing(path_);
    // A lock held by another instance is a file; a folder in its place would
    // look held for ever.
    if (lock_.error() == QLockFile::LockFailedError && (standing.isFile() || !standing.exists()))
        return Result::AnotherRuns;
    const QString why = lock_.error() == QLockFile::LockFailedError ? QStringLiteral("something other than a file stands there")
                        : lock_.error() == QLockFile::PermissionError ? QStringLiteral("its folder may not be written")
                                                                      : QStringLiteral("its folder is missing or unusable");
    problem_ = QStringLiteral("cannot make the lock file %1 (%2); starting without the single-instance guard")
                   .arg(QDir::toNativeSeparators(path_), why);
    return Result::NoLock;
}

QString SingleInstance::defaultLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/zorelan.lock");
}

} // namespace sys
