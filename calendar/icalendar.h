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
// feast, its naval day. A UID stays the same from one run to the next.
// `stamp` is the DTSTAMP.
QByteArray yearICalendar(const WorkYear &year, const QDateTime &stamp);

} // namespace calendar
