// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace sys {

// What a window system answered when asked before Qt opens it: Qt ends a
// program with an abort where its platform finds no display.
struct DisplayAnswer {
    bool answers = false;
    QString name;  // as the user knows it: "X «:0»", "Wayland «wayland-0»"
};
using DisplayProbe = std::function<DisplayAnswer(const QByteArray &platform)>;

// The displays that did not answer, as one phrase for the user, or empty
// where the platform Qt will use (QT_QPA_PLATFORM, "wayland;xcb" tried in
// turn) can open one. Unset, Qt takes X, or in a Wayland session either.
// Platforms without a display of their own (offscreen, vnc, ...) always
// answer.
QString missingDisplay(const QByteArray &platformSetting, bool waylandSession, const DisplayProbe &probe);
// WAYLAND_DISPLAY or XDG_SESSION_TYPE say so.
bool isWaylandSession();

// Asks the X server named by DISPLAY, or the Wayland compositor's socket
// named by WAYLAND_DISPLAY, whether it answers.
// The X connection that answered is kept open: call closeDisplayProbe()
// once the application has connected.
DisplayAnswer probeDisplay(const QByteArray &platform);
void closeDisplayProbe();

} // namespace sys
