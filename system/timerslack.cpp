// SPDX-License-Identifier: GPL-3.0-or-later
#include "timerslack.h"

#include <sys/prctl.h>

namespace sys {

namespace {

constexpr unsigned long FineSlackNanoseconds = 1000;

// The kernel keeps the slack per thread, so the count and the saved value are per thread too.
thread_local int holders = 0;
thread_local long slackBefore = 0;

} // namespace

FineTimerSlack::FineTimerSlack()
{
    // A second holder would save the fine slack as the old one.
    if (holders++ > 0)
        return;
    slackBefore = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, FineSlackNanoseconds, 0, 0, 0);
}

FineTimerSlack::~FineTimerSlack()
{
    if (--holders > 0 || slackBefore <= 0)
        return;
    prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slackBefore), 0, 0, 0);
}

} // namespace sys
