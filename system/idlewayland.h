// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/idle.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
class QSocketNotifier;

namespace sys {

// Wayland: the compositor tells idle time through ext-idle-notify-v1 (KDE
// Plasma 6, sway 1.8 and later, labwc, Hyprland, niri, COSMIC) or, where
// that is missing, org_kde_kwin_idle (KDE Plasma 5, sway 1.7). Both hold back
// while a program inhibits idling (a video, a presentation).
class WaylandIdleSource final : public IdleSource {
    Q_OBJECT
public:
    // On the compositor of $WAYLAND_DISPLAY; null where there is none, or it
    // offers neither protocol.
    static std::unique_ptr<WaylandIdleSource> open(std::chrono::milliseconds timeout);
    ~WaylandIdleSource() override;

    QString name() const override;

    // For the protocols' listeners.
    void globalAdded(uint32_t id, const char *interface);
    void tell(bool away) { emit away ? idle() : resumed(); }

private:
    explicit WaylandIdleSource(wl_display *display);
    void readEvents();

    wl_display *display_;
    wl_registry *registry_ = nullptr;
    wl_seat *seat_ = nullptr;
    ext_idle_notifier_v1 *notifier_ = nullptr;
    ext_idle_notification_v1 *notification_ = nullptr;
    org_kde_kwin_idle *kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout *kdeTimeout_ = nullptr;
    QSocketNotifier *events_ = nullptr;
};

} // namespace sys
