// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace artwork {

// Each picture is drawn at `scale` device pixels per design pixel; the sizes
// below are in design pixels.

// Image1, 61 by 50: a music badge.
QImage musicBadge(int scale);

// Image2, 91 by 71: a sailing ship on a wave.
QImage sailingShip(int scale);

// Image3, 61 by 50: a painter's palette with the sixteen console colours.
QImage painterPalette(int scale);

// Image4, 98 by 120: the icon of the Saviour Not Made by Hands.
QImage saviourIcon(int scale);

// The 32 by 32 cursor over Image1: an arrow with a note; hot spot at design
// pixel (1, 1).
QImage musicCursor(int scale);

} // namespace artwork
