// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form1.h"
#include "runtime/signalbridge.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace app {

// What a screen-saver host asks for: the window to draw into, from
// `--window-id ID` (or `-window-id ID`), the XSCREENSAVER_WINDOW variable, or
// `--root` (`-root`), in that order of precedence; with `--root` the
// variable names the host's stand-in for the root, as hosts have always
// passed it. Music is off unless `--music` turns it on.
struct SaverRequest {
    enum class Target { None, Window, Root };
    Target target = Target::None;  // None: the ordinary mode
    quint32 window = 0;            // with Window
    bool music = false;
    QString error;                 // one line, for a window id that is none

    bool saver() const { return target != Target::None; }
};

// `arguments` without the program's name; `xscreensaverWindow` the value of
// XSCREENSAVER_WINDOW, empty when unset. Ids are hex with 0x, or decimal.
SaverRequest readSaverRequest(const QStringList &arguments, const QByteArray &xscreensaverWindow);

// Draws the calendar into the host's window at its size, following it, until
// the host destroys the window or the process is told to end. One copy per
// monitor may run: no single-instance rule, no exit on input (the host has
// the keyboard and the mouse). Answers the exit status.
// `endings` ends it as the host's window going does.
int runSaver(const SaverRequest &request, Environment environment, const runtime::SignalBridge &endings);

} // namespace app
