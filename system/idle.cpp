// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/idle.h"

#include "system/idlex11.h"

namespace sys {

std::unique_ptr<IdleSource> openIdleSource(std::chrono::milliseconds timeout)
{
    return X11IdleSource::open(timeout);
}

} // namespace sys
