// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <chrono>

namespace sys {

// The one source of "now" for the whole program. Only SystemClock reads the
// system clock; tests hand the window a clock they set themselves.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Time that only runs forward, for pacing: the wall clock may be set back.
    virtual std::chrono::steady_clock::time_point steadyNow() const = 0;

    QDate today() const { return now().date(); }
    QTime timeOfDay() const { return now().time(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::chrono::steady_clock::time_point steadyNow() const override { return std::chrono::steady_clock::now(); }
};

// A clock that stands still until told otherwise.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    std::chrono::steady_clock::time_point steadyNow() const override { return steady_; }
    void set(QDateTime at) { at_ = std::move(at); }
    // Moves the steady time alone; the date and the time of day stand.
    void elapse(std::chrono::steady_clock::duration by) { steady_ += by; }

private:
    QDateTime at_;
    std::chrono::steady_clock::time_point steady_;
};

} // namespace sys
