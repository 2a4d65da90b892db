// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

namespace calendar {

// The fill's pace: one tick of every month a millisecond.
constexpr std::chrono::steady_clock::duration FillTickInterval = std::chrono::milliseconds(1);

// Keeps a month's fill to one tick an interval from its first tick. A timer
// event that comes late (the thread was held while the display took a large
// frame, say) runs the ticks it owes, so the fill still ends on time. Every
// event runs at least its own tick: a clock that stands still fills one tick
// an event.
class FillPace {
public:
    // How many ticks the timer event at `now` runs; they count as run. At
    // most FillStopValue, the most a fill can still need.
    int ticksDue(std::chrono::steady_clock::time_point now);

private:
    std::optional<std::chrono::steady_clock::time_point> start_;
    long long ticksRun_ = 0;
};

} // namespace calendar
