// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sys {

// While one lives, the timers of the thread that made it wake within a
// microsecond of their time instead of the kernel's usual 50 µs slack. The
// fill's one-millisecond ticks then keep their pace: the event loop waits
// whole milliseconds, so each tick's slack would add to the next one's wait.
// Holders on one thread may overlap (a window on each monitor); the last to
// go gives the thread back the slack it had. Threads started meanwhile
// inherit the fine slack, so workers are better started after the fill.
class FineTimerSlack {
public:
    FineTimerSlack();
    ~FineTimerSlack();
    FineTimerSlack(const FineTimerSlack &) = delete;
    FineTimerSlack &operator=(const FineTimerSlack &) = delete;
};

} // namespace sys
