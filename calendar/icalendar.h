// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/workdays.h"

#include <QByteArray>
#include <QDateTime>

namespace calendar {

// The year as an iCalendar file (RFC 5545), one loop over each day's all-day
// events: what the production calendar says of the day (holiday, weekday off,
// non-working day, worked weekend day, shortened day: a category for each
// fact it has; before 2013 the state holidays the screen marks), its church
// feast, its naval day. With `fasts`, the Church's fasts too: the four fasts,
// the one-day fasts and the fast-free weeks as events of all their days (whole
// where they begin or end in another year), and each Wednesday or Friday fast
// a day of its own. A UID stays the same from one run to the next. `stamp` is
// the DTSTAMP.
QByteArray yearICalendar(const WorkYear &year, const QDateTime &stamp, bool fasts);

} // namespace calendar
