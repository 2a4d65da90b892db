// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace app {

// Says what went wrong in one line on standard error: "zorelan: " and the
// problem.
void sayProblem(const QString &problem);

} // namespace app
