// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/savefile.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The idle calendar started with the session: an XDG autostart entry that
// runs `zorelan --idle`, and the watcher of this session started and ended
// from the settings window.
namespace app {

// $XDG_CONFIG_HOME/autostart/zorelan-idle.desktop
QString idleAutostartPath();
// The entry's text for `program`; nothing for a path the entry cannot hold
// (a control character).
std::optional<QByteArray> idleAutostartEntry(const QString &program);
bool idleAutostartOn();
// Writes or removes the entry.
sys::SaveResult setIdleAutostart(bool on, const QString &program);

// Starts `program --idle` apart from this process; true once it waits, false
// where it ended at once (no idle source in this session) or did not start.
bool startIdleWatcher(const QString &program);
// Ends this session's watcher, if one runs, and waits for it to end; false
// where one runs and would not end.
bool stopIdleWatcher();

} // namespace app
