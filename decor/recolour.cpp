// SPDX-License-Identifier: GPL-3.0-or-later
#include "recolour.h"

#include <algorithm>

namespace decor {

PickedColor PickColor(runtime::RandomSource &random)
{
    const float r = random.next();
    // Out-of-range or NaN draws must not index past the palette.
    const float scaled = r >= 0.0f ? std::min(r * 16.0f, 15.0f) : 0.0f;
    const int index = std::clamp(static_cast<int>(scaled), 0, 15);
    return {static_cast<qint16>(index), runtime::ConsolePalette[index]};
}

} // namespace decor
