// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/form1.h"

#include <QImage>
#include <QSize>

namespace app {

// The screen as the calendar shows it on a screen of `size` pixels once its
// fills are done, with `year` in its twelve panels: today's date line, clock,
// banner and names. The window is never shown, and neither the
// single-instance lock nor the music is touched.
QImage screenPicture(Environment environment, QSize size, int year);

} // namespace app
