// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <random>

namespace runtime {

// Uniform single-precision numbers in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float next() = 0;
};

// Seeded once from the clock when it is made.
class SystemRandom final : public RandomSource {
public:
    SystemRandom();
    float next() override;

private:
    std::mt19937 engine_;
};

} // namespace runtime
