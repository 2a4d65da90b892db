// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/feasts.h"

#include "calendar/easter.h"

namespace calendar {

Banner bannerFor(QDate today)
{
    if (!today.isValid())
        return {};
    for (const FixedFeast &feast : FixedFeasts) {
        if (feast.month == today.month() && feast.day == today.day())
            return {QString::fromUtf8(feast.caption), feast.fontSize};
    }
    return {movableFeastCaption(today), BannerDesignFontSize};
}

} // namespace calendar
