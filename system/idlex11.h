// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/idle.h"

#include <xcb/xcb.h>
#include <xcb/sync.h>

class QSocketNotifier;

namespace sys {

// X11: an alarm on the server's IDLETIME counter (the XSync extension), the
// milliseconds since the last input of any client's device. The alarm fires
// once the counter reaches the time asked, then once it falls back, so the
// server wakes the program twice an idle period and never in between. A
// player that resets the screen saver (XResetScreenSaver) resets the counter
// too.
class X11IdleSource final : public IdleSource {
    Q_OBJECT
public:
    // On the display of $DISPLAY; null where it has no IDLETIME counter.
    static std::unique_ptr<X11IdleSource> open(std::chrono::milliseconds timeout);
    ~X11IdleSource() override;

    QString name() const override;

private:
    X11IdleSource(xcb_connection_t *connection, xcb_sync_counter_t counter, std::chrono::milliseconds timeout);
    // The alarm waits for the counter to reach the timeout (the user away)
    // or to fall below it (the user back).
    void armFor(bool away);
    void readEvents();

    xcb_connection_t *connection_;
    xcb_sync_counter_t counter_;
    xcb_sync_alarm_t alarm_ = XCB_NONE;
    uint8_t alarmNotify_ = 0;
    qint64 timeoutMs_;
    bool away_ = false;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace sys
