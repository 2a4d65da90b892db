// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace sys {

// Sends a thread just made off the CPU its maker runs on, where the process
// may run on another. A new thread is often queued on its maker's CPU, and
// the scheduler may leave it there for milliseconds while another CPU idles:
// a worker meant to run beside the start would take its turns from it. Called
// by the maker, before the thread has run; the thread may go anywhere else.
void keepOffCallersCpu(std::thread &thread);

} // namespace sys
