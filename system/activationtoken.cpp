// SPDX-License-Identifier: GPL-3.0-or-later
#include "activationtoken.h"

#include "display.h"

#include "xdg-activation-v1-client-protocol.h"

#include <QDeadlineTimer>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>

namespace sys {

namespace {

struct Connection {
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    xdg_activation_v1 *activation = nullptr;
    xdg_activation_token_v1 *token = nullptr;
    wl_callback *sync = nullptr;
    bool globalsDone = false;
    bool tokenDone = false;
    QByteArray answer;

    ~Connection()
    {
        if (token)
            xdg_activation_token_v1_destroy(token);
        if (sync)
            wl_callback_destroy(sync);
        if (activation)
            xdg_activation_v1_destroy(activation);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }

    // Reads and dispatches the compositor's events until `done` holds; false
    // once the deadline passes or the connection breaks. A compositor that
    // hangs never holds the start.
    template <typename Done>
    bool dispatchUntil(const QDeadlineTimer &deadline, Done done)
    {
        while (!done()) {
            while (wl_display_prepare_read(display) != 0) {
                if (wl_display_dispatch_pending(display) < 0)
                    return false;
            }
            if (done()) {
                wl_display_cancel_read(display);
                break;
            }
            if (wl_display_flush(display) < 0 && errno != EAGAIN) {
                wl_display_cancel_read(display);
                return false;
            }
            pollfd readable{.fd = wl_display_get_fd(display), .events = POLLIN, .revents = 0};
            const int ready = poll(&readable, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
            if (ready <= 0) {
                wl_display_cancel_read(display);
                if (ready < 0 && errno == EINTR && !deadline.hasExpired())
                    continue;
                return false;
            }
            if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
                return false;
        }
        return true;
    }
};

void globalAdded(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *connection = static_cast<Connection *>(data);
    if (!connection->activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        connection->activation =
            static_cast<xdg_activation_v1 *>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void globalRemoved(void *, wl_registry *, uint32_t) {}

constexpr wl_registry_listener RegistryListener{.global = globalAdded, .global_remove = globalRemoved};

void syncDone(void *data, wl_callback *, uint32_t)
{
    static_cast<Connection *>(data)->globalsDone = true;
}

constexpr wl_callback_listener SyncListener{.done = syncDone};

void tokenGiven(void *data, xdg_activation_token_v1 *, const char *token)
{
    auto *connection = static_cast<Connection *>(data);
    connection->answer = QByteArray(token);
    connection->tokenDone = true;
}

constexpr xdg_activation_token_v1_listener TokenListener{.done = tokenGiven};

} // namespace

QByteArray requestActivationToken(const QByteArray &appId, std::chrono::milliseconds wait)
{
    const QDeadlineTimer deadline(wait);
    Connection connection;
    connection.display = wl_display_connect(nullptr);
    if (!connection.display)
        return {};
    connection.registry = wl_display_get_registry(connection.display);
    wl_registry_add_listener(connection.registry, &RegistryListener, &connection);
    // The sync's answer comes after every global the registry announces.
    connection.sync = wl_display_sync(connection.display);
    wl_callback_add_listener(connection.sync, &SyncListener, &connection);
    if (!connection.dispatchUntil(deadline, [&] { return connection.globalsDone; }) || !connection.activation)
        return {};
    connection.token = xdg_activation_v1_get_activation_token(connection.activation);
    xdg_activation_token_v1_add_listener(connection.token, &TokenListener, &connection);
    if (!appId.isEmpty())
        xdg_activation_token_v1_set_app_id(connection.token, appId.constData());
    xdg_activation_token_v1_commit(connection.token);
    if (!connection.dispatchUntil(deadline, [&] { return connection.tokenDone; }))
        return {};
    return isActivationToken(connection.answer) ? connection.answer : QByteArray();
}

QByteArray takeStartActivationToken(const QByteArray &appId)
{
    const QByteArray launcher = qgetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("XDG_ACTIVATION_TOKEN");
    if (isActivationToken(launcher))
        return launcher;
    return isWaylandSession() ? requestActivationToken(appId) : QByteArray();
}

bool isActivationToken(const QByteArray &token)
{
    return !token.isEmpty() && token.size() <= TokenLimit &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

} // namespace sys
