// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/palette.h"
#include "runtime/random.h"

#include <QtGlobal>


namespace decor {

struct PickedColor {
    qint16 ColorIndex;
    runtime::Rgb ColorValue;
};

// A random colour of the 16-colour palette. The index stays within 0 to 15
// even when a generator hands out a value that rounds up to 1.0.
PickedColor PickColor(runtime::RandomSource &random);

} // namespace decor
