// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace artwork {

// The colour the pictures' right and bottom edges fade into; the window is
// painted in it where the background picture does not reach.
constexpr QRgb EdgeColour = 0xdcebf2;

// The design size of the backgrounds. They are drawn `scale` times larger
// (the same scene, finer), at int(BackgroundWidth * scale) by
// int(BackgroundHeight * scale) pixels.
constexpr int BackgroundWidth = 1024;
constexpr int BackgroundHeight = 868;

// The full marine scene behind the calendar (Data/velmar.jpg).
QImage daySeascape(double scale);

// The quieter dawn variant kept with the design.
QImage dawnSeascape(double scale);

} // namespace artwork
