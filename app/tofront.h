// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QWidget;

namespace app {

// The calendar's windows come to the front, on every monitor; the primary
// screen's takes the keyboard, as it does at start-up. On Wayland each
// window is activated through xdg-activation: the primary screen's with
// `token`, the one the second start brought, the others with tokens of
// their own, since the compositor spends a token on one activation.
void bringWindowsToFront(const QByteArray &token = {});

// A window opened while the full-screen calendar runs would stay behind it
// (sway maps it under a full-screen window): once it shows, it asks to come to
// the front, on Wayland with the token this start was launched with or one of
// its own.
void bringToFrontOnceShown(QWidget &window);

} // namespace app
