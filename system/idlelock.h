// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace sys {

// When the session locks and unlocks, as the desktop's screen saver tells it
// on the session bus (org.gnome.ScreenSaver, org.freedesktop.ScreenSaver:
// ActiveChanged) and logind on the system bus (the session's Lock and
// Unlock). A desktop that tells neither is never seen to lock.
class SessionLockWatch final : public QObject {
    Q_OBJECT
public:
    explicit SessionLockWatch(QObject *parent = nullptr);

signals:
    void lockedChanged(bool locked);

private slots:
    void screenSaverActive(bool active);
    void lockAsked();
    void unlockAsked();
};

} // namespace sys
