// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <chrono>

namespace sys {

// Asks the Wayland compositor of WAYLAND_DISPLAY for an xdg-activation token
// in the name of `appId`, with no surface and no input serial: a start that
// has no window yet can still pass one on. The compositor may give a token
// it will not honour. Empty where no compositor answers within `wait`, or it
// has no xdg_activation_v1.
QByteArray requestActivationToken(const QByteArray &appId,
                                  std::chrono::milliseconds wait = std::chrono::milliseconds(500));

// The token this start was launched with (XDG_ACTIVATION_TOKEN), taken out of
// the environment so that nothing started later spends it; else, in a
// Wayland session, one the compositor gives this start itself; else empty.
QByteArray takeStartActivationToken(const QByteArray &appId);

// Whether `token` may travel in the hand-over's one line: printable ASCII
// without spaces, at most TokenLimit bytes, as compositors make them.
inline constexpr qsizetype TokenLimit = 256;
bool isActivationToken(const QByteArray &token);

} // namespace sys
