// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/idle.h"

#include <QDBusConnection>

namespace sys {

// GNOME: mutter offers neither Wayland idle protocol but tells idle time on
// the session bus (org.gnome.Mutter.IdleMonitor), on Wayland and on X11
// alike. It does not heed inhibitors; the session manager keeps them
// (org.gnome.SessionManager, the idle flag), and an idle period begun while
// one is held is told only once it is released.
class GnomeIdleSource final : public IdleSource {
    Q_OBJECT
public:
    // Null where no IdleMonitor answers on the session bus.
    static std::unique_ptr<GnomeIdleSource> open(std::chrono::milliseconds timeout);
    ~GnomeIdleSource() override;

    QString name() const override;

private slots:
    void watchFired(uint id);
    void inhibitorRemoved();
    void ownerChanged(const QString &name, const QString &before, const QString &after);

private:
    GnomeIdleSource();
    bool inhibited() const;

    QDBusConnection bus_;
    uint idleWatch_ = 0;
    uint activeWatch_ = 0;
    bool away_ = false;  // idle told, no return yet
    bool held_ = false;  // idle, held back by an inhibitor
};

} // namespace sys
