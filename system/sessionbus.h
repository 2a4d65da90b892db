// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace sys {

// The session bus to name for this start, or nothing where the session names
// one itself. With DBUS_SESSION_BUS_ADDRESS unset, libdbus looks in
// $XDG_RUNTIME_DIR/bus and, finding nothing there, starts a bus of its own
// (dbus-launch --autolaunch) for Qt's accessibility bridge, a bus that
// outlives the program. Named instead is the bus's usual place, the runtime
// folder's or else /run/user/UID's: a session's bus is found there, and
// where none listens nothing is started.
std::optional<QByteArray> sessionBusAddress(QByteArrayView named, QByteArrayView runtimeFolder, unsigned uid);

// Names that bus in the program's environment, before Qt looks for it.
void nameSessionBus();

} // namespace sys
