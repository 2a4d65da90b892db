// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/fillpace.h"

#include "calendar/monthgrid.h"

#include <algorithm>

namespace calendar {

int FillPace::ticksDue(std::chrono::steady_clock::time_point now)
{
    if (!start_)
        start_ = now;
    // Tick k falls due at start + k intervals.
    const long long dueByNow = (now - *start_) / FillTickInterval + 1;
    const int ticks = int(std::clamp(dueByNow - ticksRun_, 1LL, static_cast<long long>(FillStopValue)));
    ticksRun_ += ticks;
    return ticks;
}

} // namespace calendar
