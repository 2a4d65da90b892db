// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/workdays.h"
#include "system/clock.h"
#include "system/savefile.h"

#include <QString>

namespace app {

// The days off of `year`: the user's or the system's YEAR.xml where a good
// one stands, else the one the program ships, else the Labour Code's rules
// past the last year shipped. Each file ignored gives one line on standard
// error.
calendar::WorkYear loadProductionCalendar(int year);

// Writes `year` to `file` as an iCalendar file, stamped with the clock's
// now, the fasts in it or not: whole or not at all.
sys::SaveResult writeICalendarFile(const QString &file, int year, const sys::Clock &clock, bool fasts);

} // namespace app
