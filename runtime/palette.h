// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace runtime {

// An RGB colour as 0xRRGGBB.
using Rgb = std::uint32_t;

constexpr Rgb rgb(int red, int green, int blue)
{
    return (Rgb(red) << 16) | (Rgb(green) << 8) | Rgb(blue);
}

constexpr Rgb Red = rgb(255, 0, 0);
constexpr Rgb Blue = rgb(0, 0, 255);

// The 16-colour console palette, index to colour.
constexpr std::array<Rgb, 16> ConsolePalette = {
    rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
    rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
    rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255),
};

} // namespace runtime
