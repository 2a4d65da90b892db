// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/idle.h"

#include "system/idlegnome.h"
#include "system/idlewayland.h"
#include "system/idlex11.h"

namespace sys {

std::unique_ptr<IdleSource> openIdleSource(std::chrono::milliseconds timeout)
{
    // A Wayland session's X server (Xwayland) counts only its own clients'
    // input: the compositor is asked first.
    if (std::unique_ptr<IdleSource> wayland = WaylandIdleSource::open(timeout))
        return wayland;
    // mutter offers neither protocol, and counts the input of every client
    // where it is an X window manager too.
    if (std::unique_ptr<IdleSource> gnome = GnomeIdleSource::open(timeout))
        return gnome;
    return X11IdleSource::open(timeout);
}

} // namespace sys
