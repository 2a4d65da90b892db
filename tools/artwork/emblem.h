// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace artwork {

// The program's emblem, a calendar page with an anchor, drawn for a square
// of `size` pixels. Small sizes snap to whole pixels.
QImage emblem(int size);

} // namespace artwork
