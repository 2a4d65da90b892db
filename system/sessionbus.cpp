// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus.h"

#include <QtGlobal>

#include <unistd.h>

namespace sys {

namespace {

// D-Bus addresses keep these bytes as they are and write every other one as
// %XX.
bool isOptionallyEscaped(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '/' || c == '.' || c == '*';
}

} // namespace

std::optional<QByteArray> sessionBusAddress(QByteArrayView named, QByteArrayView runtimeFolder, unsigned uid)
{
    if (!named.isEmpty())
        return std::nullopt;
    const QByteArray path = (runtimeFolder.isEmpty() ? "/run/user/" + QByteArray::number(uid)
                                                     : runtimeFolder.toByteArray()) + "/bus";
    QByteArray address = "unix:path=";
    for (const char c : path) {
        if (isOptionallyEscaped(c))
            address += c;
        else
            address += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    }
    return address;
}

void nameSessionBus()
{
    if (const auto address = sessionBusAddress(qgetenv("DBUS_SESSION_BUS_ADDRESS"), qgetenv("XDG_RUNTIME_DIR"),
                                               ::getuid()))
        qputenv("DBUS_SESSION_BUS_ADDRESS", *address);
}

} // namespace sys
