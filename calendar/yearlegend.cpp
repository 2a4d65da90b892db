// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/yearlegend.h"

#include "calendar/easter.h"
#include "calendar/feasts.h"
#include "calendar/holidays.h"
#include "calendar/monthgrid.h"

#include <algorithm>

namespace calendar {

namespace {

// The day a holiday mark stands on in `year`, or none.
QDate markDate(const HolidayMark &mark, int year)
{
    switch (mark.trigger) {
    case Trigger::DayText:
    case Trigger::MarchEquinox:
        return QDate(year, mark.month, markedDay(mark, year));
    case Trigger::SundayRange:
        // The first Sunday in the range wins; a range without one gives an invalid date, and
        // yearLegend drops the mark.
        for (int day = mark.first; day <= mark.last; ++day) {
            const QDate date(year, mark.month, day);
            if (date.isValid() && date.dayOfWeek() == Qt::Sunday)
                return date;
        }
        return {};
    case Trigger::FixedCell: {
        const int w = firstWeekdayOfMonth(year, mark.month);
        // A fixed cell holds a different day from year to year, and 0 means it lies outside the
        // month.
        const int day = cellDay(w, monthLength(mark.month, isLeapYear(year)), mark.first);
        return day != 0 ? QDate(year, mark.month, day) : QDate();
    }
    }
    return {};
}

} // namespace

// Collects the holiday marks first, then adds the feasts not already among them, and sorts at the
// end.
std::vector<LegendEntry> yearLegend(int year)
{
    std::vector<LegendEntry> entries;
    for (const HolidayMark &mark : HolidayTable) {
        const QDate date = markDate(mark, year);
        if (!date.isValid())
            continue;
        // Stays empty for a mark that sets no colour, so the entry does not carry a colour the
        // grid never uses.
        std::optional<runtime::Rgb> colour;
        if (mark.hasColour)
            colour = mark.colour;
        entries.push_back({date, markToolTip(mark, year), LegendKind::Holiday, colour});
    }

    std::vector<LegendEntry> feasts;
    for (const FixedFeast &feast : FixedFeasts)
        feasts.push_back({feastDate(feast, year), QString::fromUtf8(feast.caption), LegendKind::ChurchFeast, {}});
    // Worked out once; the movable feasts are day offsets from it, and addDays carries them across
    // month ends.
    const QDate easter = orthodoxEaster(year);
    feasts.push_back({easter, QString::fromUtf8(EasterCaption), LegendKind::ChurchFeast, {}});
    for (const MovableFeast &feast : MovableFeasts)
        feasts.push_back({easter.addDays(feast.offsetDays), QString::fromUtf8(feast.caption), LegendKind::ChurchFeast, {}});
    for (LegendEntry &feast : feasts) {
        // Date and caption must both match, so different feasts on one day all stay. The entries
        // searched include feasts added earlier in this loop, so a repeated feast is listed once
        // too.
        const bool listed = std::any_of(entries.begin(), entries.end(), [&feast](const LegendEntry &entry) {
            return entry.date == feast.date && entry.caption == feast.caption;
        });
        if (!listed)
            entries.push_back(std::move(feast));
    }

    // The sort must be stable: entries equal in date and kind keep the table order they were added
    // in.
    std::stable_sort(entries.begin(), entries.end(), [](const LegendEntry &a, const LegendEntry &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.kind == LegendKind::Holiday && b.kind == LegendKind::ChurchFeast;
    });
    return entries;
}

} // namespace calendar
