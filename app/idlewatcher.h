// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

namespace sys {
class IdleSource;
}

namespace app {

// The idle calendar: once the session has been idle for the time asked, the
// ordinary calendar, started as a process of its own, so that the watcher
// holds no window while it waits; at the user's return it ends. Nothing is
// shown while the session is locked or while a calendar is open already.
class IdleWatcher final : public QObject {
    Q_OBJECT
public:
    struct Calendar {
        QString program;
        QStringList arguments;
    };
    IdleWatcher(sys::IdleSource &source, Calendar calendar, std::function<bool()> calendarOpen,
                QObject *parent = nullptr);
    ~IdleWatcher() override;

    bool showing() const;
    // A locked session closes the calendar and shows none until it is
    // unlocked: it never stands in front of the lock screen.
    void setSessionLocked(bool locked);
    // Ends the calendar shown, if any, and waits for it to end.
    void stop();

signals:
    // The calendar has started, and has ended.
    void shown();
    void closed();

private:
    void show();
    void close();

    Calendar calendar_;
    std::function<bool()> calendarOpen_;
    QProcess *process_ = nullptr;
    bool locked_ = false;
};

} // namespace app
