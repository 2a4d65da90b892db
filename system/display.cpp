// SPDX-License-Identifier: GPL-3.0-or-later
#include "display.h"

#include "localsocket.h"

#include <QList>
#include <QStringList>

#include <xcb/xcb.h>

#include <unistd.h>

#include <utility>

namespace sys {

namespace {

bool isX(const QByteArray &platform)
{
    return platform == "xcb";
}

bool isWayland(const QByteArray &platform)
{
    return platform.startsWith("wayland");
}

// The probe's connection, held until Qt has its own: an X server whose last
// client leaves resets, and a connection made while it resets is refused,
// which Qt answers with an abort.
xcb_connection_t *heldProbe = nullptr;

bool xAnswers()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    if (answers && !heldProbe)
        heldProbe = connection;
    else
        xcb_disconnect(connection);
    return answers;
}

// The compositor's socket, as libwayland finds it: a name in the runtime
// folder, or a path of its own.
QByteArray waylandSocketPath()
{
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (name.startsWith('/'))
        return name;
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    return folder.isEmpty() ? QByteArray() : folder + '/' + name;
}

bool waylandAnswers()
{
    // A socket handed over by the launcher is already connected.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    const std::optional<sockaddr_un> address = localSocketAddress(waylandSocketPath());
    if (!address)
        return false;
    const int socket = connectLocalSocket(*address, QueueFull::Wait);
    if (socket < 0)
        return false;
    ::close(socket);
    return true;
}

} // namespace

QString missingDisplay(const QByteArray &platformSetting, bool waylandSession, const DisplayProbe &probe)
{
    QList<QByteArray> platforms = platformSetting.split(';');
    if (platformSetting.trimmed().isEmpty())
        platforms = waylandSession ? QList<QByteArray>{"wayland", "xcb"} : QList<QByteArray>{"xcb"};
    QStringList missing;
    for (const QByteArray &entry : platforms) {
        // "xcb:arguments": the arguments are the platform's own.
        const QByteArray platform = entry.split(':').constFirst().trimmed();
        if (!isX(platform) && !isWayland(platform))
            return {};
        const DisplayAnswer answer = probe(platform);
        if (answer.answers)
            return {};
        if (!missing.contains(answer.name))
            missing << answer.name;
    }
    return missing.join(QStringLiteral(", "));
}

bool isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

DisplayAnswer probeDisplay(const QByteArray &platform)
{
    if (isWayland(platform)) {
        const QByteArray path = waylandSocketPath();
        return {waylandAnswers(), path.isEmpty() ? QStringLiteral("Wayland (XDG_RUNTIME_DIR не задан)")
                                                 : QStringLiteral("Wayland «%1»").arg(QString::fromLocal8Bit(path))};
    }
    const QByteArray display = qgetenv("DISPLAY");
    return {xAnswers(), display.isEmpty() ? QStringLiteral("X (DISPLAY не задан)")
                                          : QStringLiteral("X «%1»").arg(QString::fromLocal8Bit(display))};
}

void closeDisplayProbe()
{
    if (heldProbe)
        xcb_disconnect(std::exchange(heldProbe, nullptr));
}

} // namespace sys
