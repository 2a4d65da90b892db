// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/workdays.h"

#include <QByteArray>
#include <QDateTime>

namespace calendar {

// The year as an iCalendar file (RFC 5545): one all-day event per marked
// day — holidays, weekdays off, worked weekend days, shortened days, church
// feasts and naval days — each with one of six categories and a UID that
// stays the same from one run to the next. `stamp` is the DTSTAMP.
QByteArray yearICalendar(const WorkYear &year, const QDateTime &stamp);

} // namespace calendar
