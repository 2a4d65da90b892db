// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <optional>

namespace runtime {

// A number written as plain decimal digits with nothing around them: no
// sign, no space, no leading zero ("0" itself aside), at most `largest`.
// " 2027 ", "+2027", "02027", "２０２７" and "2027x" are no such number.
std::optional<int> plainDecimal(QStringView text, int largest);

} // namespace runtime
