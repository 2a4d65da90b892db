// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace calendar {

// Moscow time, the calendar's clock for the equinox: UTC+3 all year.
constexpr int MoscowOffsetSeconds = 3 * 3600;

// The instant of the March equinox of `year` (1000 to 3000), in UTC, to the
// minute: the mean equinox with the periodic terms of the Sun's motion, in
// dynamical time, less the year's difference to universal time. Invalid
// outside those years.
QDateTime marchEquinox(int year);

// The same instant in Moscow time.
QDateTime marchEquinoxInMoscow(int year);

// The equinox's Moscow day and minute as the tooltip names them,
// "20 марта 17:25"; empty outside the years of marchEquinox.
QString marchEquinoxText(int year);

} // namespace calendar
