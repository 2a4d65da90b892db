// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace artwork {

// Image1, 61 by 50: a music badge.
QImage musicBadge();

// Image2, 91 by 71: a sailing ship on a wave.
QImage sailingShip();

// Image3, 61 by 50: a painter's palette with the sixteen console colours.
QImage painterPalette();

// Image4, 98 by 120: the icon of the Saviour Not Made by Hands.
QImage saviourIcon();

// The 32 by 32 cursor over Image1: an arrow with a note; hot spot (1, 1).
QImage musicCursor();

} // namespace artwork
