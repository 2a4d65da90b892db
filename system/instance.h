// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>

namespace sys {

// One running instance per user. The lock lives in the user's runtime
// directory; a lock left by a killed instance is taken over, so a crash never
// blocks the next start. The check needs no application object, so a second
// start can end before anything is built.
class SingleInstance {
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath());

    enum class Result {
        Only,         // this process holds the lock until it ends
        AnotherRuns,  // another instance holds it
        NoLock,       // no lock can be made there: nothing guards against a second instance
    };
    Result acquire();
    // Why no lock could be made, as one line for the user.
    const QString &problem() const { return problem_; }

    static QString defaultLockPath();

private:
    QLockFile lock_;
    QString path_;
    QString problem_;
};

} // namespace sys
