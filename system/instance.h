// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace sys {

// One running instance per user: a lock file in the user's runtime folder,
// held with flock(2) while the instance lives. The kernel frees the hold when
// its owner dies, so a crash never blocks the next start, and the file's
// content (the owner's process number) is only for people to read. The
// check needs no application object, so a second start can end before
// anything is built.
class SingleInstance {
public:
    // An empty path (no safe runtime folder) makes no lock.
    explicit SingleInstance(QString lockPath = defaultLockPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    enum class Result {
        Only,         // this process holds the lock until it ends
        AnotherRuns,  // another instance holds it
        NoLock,       // no lock can be made there: nothing guards against a second instance
    };
    // Looks once: a file that no live instance holds (empty, garbage, a dead
    // owner's, a FIFO, a device or a link in its place) is replaced.
    Result acquire();
    // One line for the user: why no lock could be made, or which stale lock
    // was replaced. Empty otherwise.
    const QString &problem() const { return problem_; }

    // zorelan.lock in `folder`; empty for no folder.
    static QString lockPathIn(const QString &folder);
    // zorelan.lock in the user's runtime folder; empty where there is no safe one.
    static QString defaultLockPath();

private:
    Result hold(int descriptor, const QString &stale);

    QString path_;
    QString problem_;
    int descriptor_ = -1;
};

} // namespace sys
