// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/feasts.h"

#include "calendar/easter.h"
#include "runtime/dates.h"

namespace calendar {

Banner bannerFor(QDate today)
{
    if (!today.isValid())
        return {};
    for (const FixedFeast &feast : FixedFeasts) {
        const auto date = runtime::dayMonthDate(QString::fromLatin1(feast.dateText), today.year());
        if (date && *date == today)
            return {QString::fromUtf8(feast.caption), feast.fontSize};
    }
    return {movableFeastCaption(today), BannerDesignFontSize};
}

} // namespace calendar
