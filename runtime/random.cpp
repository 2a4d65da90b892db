// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

#include <chrono>

namespace runtime {

SystemRandom::SystemRandom()
    : engine_(static_cast<std::mt19937::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count()))
{
}

float SystemRandom::next()
{
    // 24 random bits give every float of [0, 1) on a 2^-24 grid and never 1.0,
    // which std::generate_canonical<float> can return on some libraries.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

} // namespace runtime
