// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <sys/types.h>

namespace sys {

// The folder of the instance lock and the hand-over's socket: the user's
// alone, for anyone who may write in it could stop, end or hang the
// calendar.
struct RuntimeFolder {
    QString path;     // empty where no safe folder was found
    QString problem;  // one line for the user, or empty
};

// `xdgRuntimeDir` ($XDG_RUNTIME_DIR) when it is a folder of `user`'s that no
// one else may enter; else zorelan-UID in `tempFolder`, made with mode 0700
// where it is missing and refused where another user made it or others may
// enter it. A missing $XDG_RUNTIME_DIR (a root shell, a cron job) is no
// problem; an unsafe one, or no safe folder at all, is.
RuntimeFolder runtimeFolder(const QString &xdgRuntimeDir, const QString &tempFolder, uid_t user);

// The same for this process: its environment, temporary folder and user.
RuntimeFolder runtimeFolder();

} // namespace sys
