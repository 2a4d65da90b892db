// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace calendar {

constexpr double BannerDesignFontSize = 27.75;
constexpr double PeterAndPaulFontSize = 20;

// A fixed church feast on its civil day of every year.
struct FixedFeast {
    int month;
    int day;
    const char *caption;   // UTF-8
    double fontSize = BannerDesignFontSize;  // the banner's size on that day
};

constexpr std::array<FixedFeast, 14> FixedFeasts = {{
    {1, 7, "Рождество Христово"},
    {1, 14, "Обрезание Господне"},
    {1, 19, "Крещение Господне"},
    {2, 15, "Сретение Господне"},
    {4, 7, "Благовещение Пресвятой Богородицы"},
    {7, 7, "Рождество Иоанна Предтечи"},
    {7, 12, "Святых первоверховных апостолов Петра и Павла", PeterAndPaulFontSize},
    {8, 19, "Преображение Господне (Спас)"},
    {8, 28, "Успение Пресвятой Богородицы"},
    {9, 11, "Усекновение главы Иоанна Предтечи"},
    {9, 21, "Рождество Пресвятой Богородицы"},
    {9, 27, "Воздвижение Креста Господня"},
    {10, 14, "Покров Пресвятой Богородицы"},
    {12, 4, "Введение во храм Пресвятой Богородицы"},
}};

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
