// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/problem.h"

#include <cstdio>

namespace app {

void sayProblem(const QString &problem)
{
    std::fputs((QStringLiteral("zorelan: ") + problem + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

} // namespace app
