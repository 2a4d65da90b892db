// SPDX-License-Identifier: GPL-3.0-or-later
#include "threadplacement.h"

#include <pthread.h>
#include <sched.h>

namespace sys {

void keepOffCallersCpu(std::thread &thread)
{
    const int busy = ::sched_getcpu();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (!thread.joinable() || busy < 0 || busy >= CPU_SETSIZE
        || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(busy, &allowed)
        || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(busy, &allowed);
    ::pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

} // namespace sys
