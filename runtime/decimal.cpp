// SPDX-License-Identifier: GPL-3.0-or-later
#include "decimal.h"

namespace runtime {

std::optional<int> plainDecimal(QStringView text, int largest)
{
    if (text.isEmpty() || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > largest)
            return std::nullopt;
    }
    return int(value);
}

} // namespace runtime
