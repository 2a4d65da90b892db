// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/problem.h"

#include <cstdio>

namespace app {

void sayProblem(const QString &problem)
{
    std::fputs((QStringLiteral("zorelan: ") + printable(problem) + QLatin1Char('\n')).toLocal8Bit().constData(),
               stderr);
}

QString printable(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0, DEL, C1, and the line and paragraph separators that end a line too.
        const bool control = c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029;
        if (!control) {
            shown += c;
            continue;
        }
        switch (u) {
        case u'\n': shown += QLatin1String("\\n"); break;
        case u'\r': shown += QLatin1String("\\r"); break;
        case u'\t': shown += QLatin1String("\\t"); break;
        case 0x1b: shown += QLatin1String("\\e"); break;
        default:
            shown += u <= 0xff ? QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'))
                               : QStringLiteral("\\u{%1}").arg(uint(u), 4, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

} // namespace app
