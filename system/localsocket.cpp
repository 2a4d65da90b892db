// SPDX-License-Identifier: GPL-3.0-or-later
#include "localsocket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace sys {

std::optional<sockaddr_un> localSocketAddress(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return address;
}

int connectLocalSocket(const sockaddr_un &address, QueueFull full)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (full == QueueFull::GiveUp ? SOCK_NONBLOCK : 0), 0);
    if (socket < 0)
        return -1;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

} // namespace sys
