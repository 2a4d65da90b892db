// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/feasts.h"

#include "calendar/easter.h"

#include <QCalendar>

namespace calendar {

QDate civilDayOfJulian(int julianYear, int julianMonth, int julianDay)
{
    static const QCalendar julian(QCalendar::System::Julian);
    return QDate(julianYear, julianMonth, julianDay, julian);
}

QDate feastDate(const FixedFeast &feast, int year)
{
    for (int julianYear : {year - 1, year}) {
        const QDate date = civilDayOfJulian(julianYear, feast.julianMonth, feast.julianDay);
        if (date.isValid() && date.year() == year)
            return date;
    }
    return {};
}

Banner bannerFor(QDate today)
{
    if (!today.isValid())
        return {};
    for (const FixedFeast &feast : FixedFeasts) {
        if (feastDate(feast, today.year()) == today)
            return {QString::fromUtf8(feast.caption), feast.fontSize};
    }
    return {movableFeastCaption(today), BannerDesignFontSize};
}

} // namespace calendar
