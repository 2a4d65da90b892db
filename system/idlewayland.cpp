// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/idlewayland.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

#include <QSocketNotifier>

#include <cstring>

#include <wayland-client.h>

namespace sys {

namespace {

void onGlobal(void *source, wl_registry *, uint32_t id, const char *interface, uint32_t)
{
    static_cast<WaylandIdleSource *>(source)->globalAdded(id, interface);
}

void onGlobalRemoved(void *, wl_registry *, uint32_t) {}

const wl_registry_listener RegistryListener = {onGlobal, onGlobalRemoved};

void onIdled(void *source, ext_idle_notification_v1 *)
{
    static_cast<WaylandIdleSource *>(source)->tell(true);
}

void onResumed(void *source, ext_idle_notification_v1 *)
{
    static_cast<WaylandIdleSource *>(source)->tell(false);
}

const ext_idle_notification_v1_listener NotificationListener = {onIdled, onResumed};

void onKdeIdle(void *source, org_kde_kwin_idle_timeout *)
{
    static_cast<WaylandIdleSource *>(source)->tell(true);
}

void onKdeResumed(void *source, org_kde_kwin_idle_timeout *)
{
    static_cast<WaylandIdleSource *>(source)->tell(false);
}

const org_kde_kwin_idle_timeout_listener KdeTimeoutListener = {onKdeIdle, onKdeResumed};

} // namespace

std::unique_ptr<WaylandIdleSource> WaylandIdleSource::open(std::chrono::milliseconds timeout)
{
    // Without the variable libwayland would try wayland-0 all the same.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return {};
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return {};
    std::unique_ptr<WaylandIdleSource> source(new WaylandIdleSource(display));
    source->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(source->registry_, &RegistryListener, source.get());
    if (wl_display_roundtrip(display) < 0 || !source->seat_ || (!source->notifier_ && !source->kdeIdle_))
        return {};
    const auto milliseconds = static_cast<uint32_t>(timeout.count());
    // Idle notifications, not input-idle ones: the compositor holds them
    // back while an inhibitor is held.
    if (source->notifier_) {
        source->notification_ = ext_idle_notifier_v1_get_idle_notification(source->notifier_, milliseconds, source->seat_);
        ext_idle_notification_v1_add_listener(source->notification_, &NotificationListener, source.get());
    } else {
        source->kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(source->kdeIdle_, source->seat_, milliseconds);
        org_kde_kwin_idle_timeout_add_listener(source->kdeTimeout_, &KdeTimeoutListener, source.get());
    }
    if (wl_display_roundtrip(display) < 0)
        return {};
    return source;
}

WaylandIdleSource::WaylandIdleSource(wl_display *display) : display_(display)
{
    events_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Read, this);
    connect(events_, &QSocketNotifier::activated, this, &WaylandIdleSource::readEvents);
}

WaylandIdleSource::~WaylandIdleSource()
{
    if (notification_)
        ext_idle_notification_v1_destroy(notification_);
    if (notifier_)
        ext_idle_notifier_v1_destroy(notifier_);
    if (kdeTimeout_)
        org_kde_kwin_idle_timeout_release(kdeTimeout_);
    if (kdeIdle_)
        org_kde_kwin_idle_destroy(kdeIdle_);
    if (seat_)
        wl_seat_destroy(seat_);
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

QString WaylandIdleSource::name() const
{
    return notifier_ ? QStringLiteral("ext-idle-notify-v1 (Wayland)") : QStringLiteral("org_kde_kwin_idle (Wayland)");
}

void WaylandIdleSource::globalAdded(uint32_t id, const char *interface)
{
    if (!seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
        seat_ = static_cast<wl_seat *>(wl_registry_bind(registry_, id, &wl_seat_interface, 1));
    else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        notifier_ = static_cast<ext_idle_notifier_v1 *>(wl_registry_bind(registry_, id, &ext_idle_notifier_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        kdeIdle_ = static_cast<org_kde_kwin_idle *>(wl_registry_bind(registry_, id, &org_kde_kwin_idle_interface, 1));
}

void WaylandIdleSource::readEvents()
{
    // The socket is readable: this reads without blocking.
    if (wl_display_dispatch(display_) < 0 || wl_display_flush(display_) < 0) {
        events_->setEnabled(false);
        emit lost();
    }
}

} // namespace sys
