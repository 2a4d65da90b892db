// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/equinox.h"

#include <QLocale>
#include <QTimeZone>

#include <array>
#include <cmath>

namespace calendar {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double radians(double degrees) { return degrees * Pi / 180; }

// The periodic terms of the equinoxes and solstices: amplitude (in units of
// 0.00001 day), phase and rate (degrees, degrees per Julian century).
struct PeriodicTerm {
    double amplitude;
    double phase;
    double rate;
};

constexpr std::array<PeriodicTerm, 24> PeriodicTerms = {{
    {485, 324.96, 1934.136},  {203, 337.23, 32964.467}, {199, 342.08, 20.186},    {182, 27.85, 445267.112},
    {156, 73.14, 45036.886},  {136, 171.52, 22518.443}, {77, 222.54, 65928.934},  {74, 296.72, 3034.906},
    {70, 243.58, 9037.513},   {58, 119.81, 33718.147},  {52, 297.17, 150.678},    {50, 21.02, 2281.226},
    {45, 247.54, 29929.562},  {44, 325.15, 31555.956},  {29, 60.93, 4443.417},    {18, 155.12, 67555.328},
    {17, 288.79, 4562.452},   {16, 198.04, 62894.029},  {14, 199.76, 31436.921},  {12, 95.39, 14577.848},
    {12, 287.11, 31931.756},  {12, 320.81, 34777.259},  {9, 227.73, 1222.114},    {8, 15.45, 16859.074},
}};

// Dynamical time less universal time, in seconds, at decimal year `y`: the
// polynomial fits to the observed values through the 20th century and the
// long-term parabola of the Earth's slowing beyond.
double deltaT(double y)
{
    const auto longTerm = [y] {
        const double u = (y - 1820) / 100;
        return -20 + 32 * u * u;
    };
    if (y < 1900)
        return longTerm();
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t
               + 0.00002373599 * t * t * t * t * t;
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    if (y < 2150)
        return longTerm() - 0.5628 * (2150 - y);
    return longTerm();
}

} // namespace

QDateTime marchEquinox(int year)
{
    if (year < 1000 || year > 3000)
        return {};
    // The mean March equinox as a Julian Ephemeris Day.
    const double y = (year - 2000) / 1000.0;
    const double jde0 =
        2451623.80984 + 365242.37404 * y + 0.05169 * y * y - 0.00411 * y * y * y - 0.00057 * y * y * y * y;
    const double t = (jde0 - 2451545.0) / 36525;
    const double w = radians(35999.373 * t - 2.47);
    const double dLambda = 1 + 0.0334 * std::cos(w) + 0.0007 * std::cos(2 * w);
    double s = 0;
    for (const PeriodicTerm &term : PeriodicTerms)
        s += term.amplitude * std::cos(radians(term.phase + term.rate * t));
    const double jde = jde0 + 0.00001 * s / dLambda;
    const double jd = jde - deltaT(year + 0.22) / 86400;
    // Julian Day 2440587.5 is 1970-01-01 00:00 UTC.
    const auto msecs = static_cast<qint64>(std::llround((jd - 2440587.5) * 86400000.0));
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

QDateTime marchEquinoxInMoscow(int year)
{
    const QDateTime instant = marchEquinox(year);
    return instant.isValid() ? instant.toOffsetFromUtc(MoscowOffsetSeconds) : QDateTime();
}

QString marchEquinoxText(int year)
{
    // The minute begun, so the day is always the one marked.
    const QDateTime moscow = marchEquinoxInMoscow(year);
    if (!moscow.isValid())
        return {};
    static const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(moscow.date(), QStringLiteral("d MMMM")) + u' '
           + moscow.time().toString(QStringLiteral("HH:mm"));
}

} // namespace calendar
