// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace sys {

// The session's idle time, as the desktop tells it: `idle` once the user has
// left the keyboard and the pointer alone for the time asked while nothing
// holds idling off, `resumed` at the first input after that. The desktop's
// own events drive it: no timer of the program's ticks while it waits.
class IdleSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // What tells the idle time, for the user: "XSync IDLETIME (X11)".
    virtual QString name() const = 0;

signals:
    void idle();
    void resumed();
    // The connection to the desktop is gone; nothing more comes.
    void lost();
};

// The first source the session answers, in the order of the desktops that
// offer them; null where none does.
std::unique_ptr<IdleSource> openIdleSource(std::chrono::milliseconds timeout);

} // namespace sys
