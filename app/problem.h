// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace app {

// Says what went wrong in one line on standard error: "zorelan: " and the
// problem.
void sayProblem(const QString &problem);

// `text` with every control character written out as an escape (\n, \t, \r,
// \e, \xHH, \u{HHHH}), so that a key, a value or a name taken from a file
// can neither end the line nor steer the terminal it is shown on.
QString printable(QStringView text);

} // namespace app
