// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace sys {

// Reads the system's font configuration on a thread of its own. The first
// text a window measures costs fontconfig's set-up (the XML files under
// /etc/fonts, the cache of every font folder), most of what building the
// calendar's window takes; it needs neither Qt nor the display, so it runs
// while the program connects to the display. Fontconfig keeps the
// configuration for the whole process, and Qt's font database finds it read.
// Made just before the application, and waited for before the first window
// is built; the destructor waits too.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    void wait();

private:
    std::thread reader_;
};

// The variables Qt's platform plugins read and remove while the application
// is made: the launcher's start-up id (X11) and activation token (Wayland).
// Each that is set moves to the end of the environment with its value. A
// removal moves every later variable back by one place, and a look-up on
// another thread at that moment can miss the variable that moved: at the
// end, nothing follows them.
void moveRemovedVariablesLast();

} // namespace sys
