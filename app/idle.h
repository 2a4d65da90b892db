// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {

struct CommandLine;

// zorelan --idle: this process becomes the idle calendar's watcher, the small
// program zorelan-idle beside it, with the minutes and the music resolved.
// Returns only when it cannot: the status 1.
int becomeIdleWatcher(const CommandLine &line);

} // namespace app
