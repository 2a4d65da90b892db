// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/idlegnome.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <utility>

namespace sys {

namespace {

const QString Monitor = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString MonitorPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString SessionManager = QStringLiteral("org.gnome.SessionManager");
const QString SessionManagerPath = QStringLiteral("/org/gnome/SessionManager");
// GsmInhibitorFlag: the session may not be marked idle.
constexpr uint InhibitIdle = 8;
// Both answer at once; a desktop that hangs must not hang the watcher.
constexpr int AnswerWithinMs = 2000;

QDBusMessage callMonitor(const QDBusConnection &bus, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(Monitor, MonitorPath, Monitor, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, AnswerWithinMs);
}

uint watchId(const QDBusMessage &answer)
{
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
               ? answer.arguments().constFirst().toUInt()
               : 0;
}

} // namespace

std::unique_ptr<GnomeIdleSource> GnomeIdleSource::open(std::chrono::milliseconds timeout)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(Monitor))
        return {};
    std::unique_ptr<GnomeIdleSource> source(new GnomeIdleSource());
    if (!source->bus_.connect(Monitor, MonitorPath, Monitor, QStringLiteral("WatchFired"), source.get(),
                              SLOT(watchFired(uint))))
        return {};
    source->idleWatch_ = watchId(callMonitor(source->bus_, QStringLiteral("AddIdleWatch"),
                                             {QVariant::fromValue(quint64(timeout.count()))}));
    if (source->idleWatch_ == 0)
        return {};
    source->bus_.connect(SessionManager, SessionManagerPath, SessionManager, QStringLiteral("InhibitorRemoved"),
                         source.get(), SLOT(inhibitorRemoved()));
    source->bus_.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                         QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), source.get(),
                         SLOT(ownerChanged(QString, QString, QString)));
    return source;
}

GnomeIdleSource::GnomeIdleSource() : bus_(QDBusConnection::sessionBus()) {}

GnomeIdleSource::~GnomeIdleSource()
{
    for (const uint id : {idleWatch_, activeWatch_}) {
        if (id != 0)
            bus_.call(QDBusMessage::createMethodCall(Monitor, MonitorPath, Monitor, QStringLiteral("RemoveWatch"))
                          << id,
                      QDBus::NoBlock);
    }
}

QString GnomeIdleSource::name() const
{
    return QStringLiteral("org.gnome.Mutter.IdleMonitor (GNOME)");
}

bool GnomeIdleSource::inhibited() const
{
    // No session manager (a bare mutter): nothing is held.
    const QDBusReply<bool> answer = bus_.call(
        QDBusMessage::createMethodCall(SessionManager, SessionManagerPath, SessionManager, QStringLiteral("IsInhibited"))
            << InhibitIdle,
        QDBus::Block, AnswerWithinMs);
    return answer.isValid() && answer.value();
}

void GnomeIdleSource::watchFired(uint id)
{
    if (id == idleWatch_ && !away_ && !held_) {
        // The watch for the return is made at once: it fires at the first
        // input from now on, once.
        activeWatch_ = watchId(callMonitor(bus_, QStringLiteral("AddUserActiveWatch")));
        held_ = inhibited();
        away_ = !held_;
        if (away_)
            emit idle();
    } else if (id == activeWatch_ && id != 0) {
        activeWatch_ = 0;
        held_ = false;
        if (std::exchange(away_, false))
            emit resumed();
    }
}

void GnomeIdleSource::inhibitorRemoved()
{
    if (held_ && !inhibited()) {
        held_ = false;
        away_ = true;
        emit idle();
    }
}

void GnomeIdleSource::ownerChanged(const QString &name, const QString &, const QString &after)
{
    if (name == Monitor && after.isEmpty())
        emit lost();
}

} // namespace sys
