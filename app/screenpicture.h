// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form1.h"

#include <QImage>
#include <QSize>

#include <optional>

namespace app {

// The screen as the calendar shows it on a screen of `size` pixels once its
// fills are done. With no `year`, today's screen: this year, today's date
// line, clock, banner and names. With a `year`, a wall picture of that year:
// the year where the date line stands, and none of the exit hint, the clock,
// the banner and the names. The window is never shown, and neither the
// single-instance lock nor the music is touched.
QImage screenPicture(Environment environment, QSize size, std::optional<int> year);

} // namespace app
