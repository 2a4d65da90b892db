// SPDX-License-Identifier: GPL-3.0-or-later
#include "daywatcher.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimeZone>

#include <algorithm>
#include <ctime>

#include <sys/timerfd.h>
#include <unistd.h>

namespace sys {

namespace {

// The timer goes off this long after midnight, so that the clock it reads
// has passed midnight too.
constexpr std::chrono::milliseconds AfterMidnight(50);
// Where the system's time zone is set: a new zone replaces the link there.
constexpr const char *ZoneFolder = "/etc";

timespec later(timespec at, std::chrono::milliseconds wait)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    at.tv_sec += seconds.count();
    at.tv_nsec += long(std::chrono::nanoseconds(wait - seconds).count());
    if (at.tv_nsec >= 1'000'000'000L) {
        at.tv_nsec -= 1'000'000'000L;
        ++at.tv_sec;
    }
    return at;
}

} // namespace

std::chrono::milliseconds untilNextDay(const QDateTime &now)
{
    const QDate tomorrow = now.date().addDays(1);
    // A time in UTC or at a fixed offset has its zone too; local time is the
    // system's, however it is set.
    const QDateTime next = now.timeSpec() == Qt::LocalTime ? tomorrow.startOfDay()
                                                           : tomorrow.startOfDay(now.timeZone());
    return std::chrono::milliseconds(std::max<qint64>(now.msecsTo(next), 0));
}

DayWatcher::DayWatcher(const Clock &clock, QObject *parent) : QObject(parent), clock_(clock)
{
    timer_ = ::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (timer_ >= 0) {
        notifier_ = new QSocketNotifier(qintptr(timer_), QSocketNotifier::Read, this);
        notifier_->setEnabled(false);
        connect(notifier_, &QSocketNotifier::activated, this, &DayWatcher::timerNotice);
    }
}

DayWatcher::~DayWatcher()
{
    delete notifier_;
    if (timer_ >= 0)
        ::close(timer_);
}

void DayWatcher::start(QDate shown)
{
    shown_ = shown;
    watching_ = true;
    if (!zoneFolder_) {
        zoneFolder_ = new QFileSystemWatcher(this);
        zoneFolder_->addPath(QString::fromLatin1(ZoneFolder));
        connect(zoneFolder_, &QFileSystemWatcher::directoryChanged, this, &DayWatcher::recheck);
    }
    if (notifier_)
        notifier_->setEnabled(true);
    recheck();
}

void DayWatcher::stop()
{
    watching_ = false;
    if (notifier_)
        notifier_->setEnabled(false);
    if (timer_ >= 0) {
        const itimerspec disarmed{};
        ::timerfd_settime(timer_, 0, &disarmed, nullptr);
    }
}

void DayWatcher::recheck()
{
    if (!watching_)
        return;
    const QDate today = clock_.today();
    arm();
    if (today != shown_) {
        shown_ = today;
        emit dayChanged(today);
    }
}

void DayWatcher::arm()
{
    if (timer_ < 0)
        return;
    // The wall clock's own time plus the clock's wait, so that a clock a
    // test sets still gets its midnight.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    itimerspec expiry{};
    expiry.it_value = later(now, untilNextDay(clock_.now()) + AfterMidnight);
    // Set, the clock cancels the timer, which wakes it as well.
    ::timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr);
}

void DayWatcher::timerNotice()
{
    // Eight bytes when the timer went off; ECANCELED when the clock was set.
    quint64 expirations = 0;
    [[maybe_unused]] const ssize_t read = ::read(timer_, &expirations, sizeof expirations);
    recheck();
}

} // namespace sys
