// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace calendar {

constexpr double BannerDesignFontSize = 27.75;
constexpr double PeterAndPaulFontSize = 20;

// A fixed church feast on its day of the Julian calendar, which the Church
// keeps; the civil day follows from the Julian day in each year.
struct FixedFeast {
    int julianMonth;
    int julianDay;
    const char *caption;   // UTF-8
    double fontSize = BannerDesignFontSize;  // the banner's size on that day
};

// In 1901 to 2099 the civil days are 13 later: Christmas on 7 January, the
// Entry into the Temple on 4 December.
constexpr std::array<FixedFeast, 14> FixedFeasts = {{
    {12, 25, "Рождество Христово"},
    {1, 1, "Обрезание Господне"},
    {1, 6, "Крещение Господне"},
    {2, 2, "Сретение Господне"},
    {3, 25, "Благовещение Пресвятой Богородицы"},
    {6, 24, "Рождество Иоанна Предтечи"},
    {6, 29, "Святых первоверховных апостолов Петра и Павла", PeterAndPaulFontSize},
    {8, 6, "Преображение Господне (Спас)"},
    {8, 15, "Успение Пресвятой Богородицы"},
    {8, 29, "Усекновение главы Иоанна Предтечи"},
    {9, 8, "Рождество Пресвятой Богородицы"},
    {9, 14, "Воздвижение Креста Господня"},
    {10, 1, "Покров Пресвятой Богородицы"},
    {11, 21, "Введение во храм Пресвятой Богородицы"},
}};

// The civil day of a day of the Julian calendar; invalid when there is none.
QDate civilDayOfJulian(int julianYear, int julianMonth, int julianDay);

// The fixed feast on a Julian day; a day the table lacks does not compile
// where the answer is needed as a constant.
constexpr const FixedFeast &fixedFeastOn(int julianMonth, int julianDay)
{
    for (const FixedFeast &feast : FixedFeasts) {
        if (feast.julianMonth == julianMonth && feast.julianDay == julianDay)
            return feast;
    }
    throw "no fixed feast on this Julian day";
}

// The civil day of `feast` in civil year `year`: the one Julian day of its
// date (of that Julian year or the one before, as Christmas) that falls in
// `year`. Invalid when none does or `year` is invalid.
QDate feastDate(const FixedFeast &feast, int year);

struct Banner {
    QString caption;
    double fontSize = BannerDesignFontSize;
};

// What the feast banner shows on `today`: the fixed feast of the day (the
// first row that matches), else Easter or a movable feast of today's year,
// else nothing, at the design size except on Peter and Paul. It depends on the
// day alone, so the banner follows the date across midnight.
Banner bannerFor(QDate today);

} // namespace calendar
