// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <sys/un.h>

#include <optional>

namespace sys {

// The address of the Unix socket at `path`; nothing for an empty path or one
// too long for an address.
std::optional<sockaddr_un> localSocketAddress(const QByteArray &path);

// How a connection waits for a listener whose queue is full.
enum class QueueFull { Wait, GiveUp };

// A socket connected to the one at `address`, closed on exec; -1 where
// nothing listens there (or, with QueueFull::GiveUp, its queue is full). The
// socket blocks unless it gives up on a full queue.
int connectLocalSocket(const sockaddr_un &address, QueueFull full);

} // namespace sys
