// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form1.h"
#include "app/options.h"
#include "system/signalbridge.h"

#include <QByteArray>
#include <QString>

namespace app {

// An X window's id as hosts write it: hex after 0x, or decimal; digits only,
// within X's 29 bits, and not 0.
bool readWindowId(const QString &text, quint32 &id);

// What a screen-saver host asks for: the window to draw into, from
// --window-id, the XSCREENSAVER_WINDOW variable, or --root, in that order of
// precedence; with --root the variable names the host's stand-in for the
// root, as hosts have always passed it. Music is off unless --music turns it
// on: the host's switch, not the user's settings, decides.
struct SaverRequest {
    enum class Target { None, Window, Root };
    Target target = Target::None;  // None: the ordinary mode
    quint32 window = 0;            // with Window
    bool music = false;
    QString error;                 // one line, for a variable that names no window

    bool saver() const { return target != Target::None; }
};

// `xscreensaverWindow` is the value of XSCREENSAVER_WINDOW, empty when unset.
SaverRequest saverRequest(const CommandLine &line, const QByteArray &xscreensaverWindow);

// Draws the calendar into the host's window at its size, following it, until
// the host destroys the window or the process is told to end. One copy per
// monitor may run: no single-instance rule, no exit on input (the host has
// the keyboard and the mouse). Answers the exit status.
// `endings` ends it as the host's window going does.
int runSaver(const SaverRequest &request, Environment environment, const sys::SignalBridge &endings);

} // namespace app
