// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWindow>

namespace app {

// The file name of the program's desktop entry, without ".desktop"; the entry
// names it as its StartupWMClass too.
inline constexpr char DesktopEntryName[] = "ru.zorelan.Zorelan";

// Gives `window` the desktop entry's name, as its Wayland app_id and its X
// class, so that docks and task bars show the calendar's own icon and name.
// Before the window is shown: the desktop reads both when it maps it.
void nameForDesktop(QWindow &window);

} // namespace app
