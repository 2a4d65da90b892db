// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace runtime {

// One running instance per user. The lock lives in the user's runtime
// directory; a lock left by a killed instance is taken over, so a crash never
// blocks the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString &lockPath = defaultLockPath());

    // True when this process is the only instance (and holds the lock until
    // it ends); false when another instance is running.
    bool acquire();

    static QString defaultLockPath();

private:
    QLockFile lock_;
};

} // namespace runtime
