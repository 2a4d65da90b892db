// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/clock.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <chrono>

class QFileSystemWatcher;
class QSocketNotifier;

namespace sys {

// From `now` to the start of the next day where `now` is told: the next
// midnight, or the day's first moment where a change of clocks skips
// midnight; a day of 23 or 25 hours counts as long as it is.
std::chrono::milliseconds untilNextDay(const QDateTime &now);

// Tells when the day on the screen is no longer today: at local midnight,
// after the system clock has been set or has jumped, after a change of the
// time zone, and after a resume from suspend that crossed midnight. It keeps
// one timer on the wall clock, armed for the next midnight, which the system
// also wakes when the clock is set (and on a resume past its time), and it
// watches the folder of the zone file. Nothing polls.
class DayWatcher final : public QObject {
    Q_OBJECT
public:
    explicit DayWatcher(const Clock &clock, QObject *parent = nullptr);
    ~DayWatcher() override;

    // Watches from `shown`, the day on the screen, on.
    void start(QDate shown);
    void stop();
    // Every notice comes here: reads the clock again, arms the timer for the
    // next midnight and emits dayChanged when the day is no longer the one
    // shown.
    void recheck();

signals:
    void dayChanged(QDate today);

private:
    void arm();
    void timerNotice();

    const Clock &clock_;
    QDate shown_;
    bool watching_ = false;
    int timer_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    QFileSystemWatcher *zoneFolder_ = nullptr;
};

} // namespace sys
