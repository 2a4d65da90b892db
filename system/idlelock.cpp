// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/idlelock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <unistd.h>

namespace sys {

SessionLockWatch::SessionLockWatch(QObject *parent) : QObject(parent)
{
    // From whoever sends it, on whichever path: GNOME, KDE, Xfce and the
    // saver daemons each have their own.
    QDBusConnection session = QDBusConnection::sessionBus();
    for (const char *screenSaver : {"org.gnome.ScreenSaver", "org.freedesktop.ScreenSaver"})
        session.connect(QString(), QString(), QLatin1String(screenSaver), QStringLiteral("ActiveChanged"), this,
                        SLOT(screenSaverActive(bool)));

    const QString login = QStringLiteral("org.freedesktop.login1");
    QDBusConnection system = QDBusConnection::systemBus();
    const QDBusReply<QDBusObjectPath> mine =
        system.call(QDBusMessage::createMethodCall(login, QStringLiteral("/org/freedesktop/login1"),
                                                   login + QStringLiteral(".Manager"), QStringLiteral("GetSessionByPID"))
                        << uint(::getpid()),
                    QDBus::Block, 2000);
    if (!mine.isValid())
        return;
    const QString path = mine.value().path();
    system.connect(login, path, login + QStringLiteral(".Session"), QStringLiteral("Lock"), this, SLOT(lockAsked()));
    system.connect(login, path, login + QStringLiteral(".Session"), QStringLiteral("Unlock"), this,
                   SLOT(unlockAsked()));
}

void SessionLockWatch::screenSaverActive(bool active)
{
    emit lockedChanged(active);
}

void SessionLockWatch::lockAsked()
{
    emit lockedChanged(true);
}

void SessionLockWatch::unlockAsked()
{
    emit lockedChanged(false);
}

} // namespace sys
