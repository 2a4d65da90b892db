// SPDX-License-Identifier: GPL-3.0-or-later
// Prints an xdg-activation token of the compositor of WAYLAND_DISPLAY, as a
// launcher passes one in XDG_ACTIVATION_TOKEN; status 1 where none is given.
#include "system/activationtoken.h"

#include <cstdio>

int main()
{
    const QByteArray token = sys::requestActivationToken("ru.zorelan.Zorelan");
    if (token.isEmpty())
        return 1;
    std::puts(token.constData());
    return 0;
}
