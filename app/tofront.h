// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {

// The calendar's windows come to the front, on every monitor; the primary
// screen's takes the keyboard, as it does at start-up.
void bringWindowsToFront();

} // namespace app
