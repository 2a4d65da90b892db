// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form1.h"
#include "system/signalbridge.h"

#include <memory>
#include <vector>

namespace app {

// The ordinary mode on every monitor (or on the primary alone, as the user
// chooses): a calendar window of its own on each screen, laid out for it. The window on the primary screen has the music,
// so the music plays once; a character key or a bare click on any window
// closes them all.
class MonitorWindows {
public:
    explicit MonitorWindows(Environment environment);
    ~MonitorWindows();

    // Shows a window on every screen and starts them. The window that has
    // a key or a click ends the event loop, and ending it closes every window
    // (Qt asks each to close), so each stops what it started.
    void start();
    // Closes every window, as a key on one does.
    void closeAll();

    // The primary screen's window first.
    const std::vector<std::unique_ptr<Form1>> &windows() const { return windows_; }

private:
    std::unique_ptr<Form1> windowOn(QScreen *screen, bool first);

    Environment environment_;
    std::vector<std::unique_ptr<Form1>> windows_;
};

// Runs the ordinary mode to its end and answers the exit status; `endings`
// closes the windows as a key does.
int runOnEveryMonitor(Environment environment, const sys::SignalBridge &endings);

} // namespace app
