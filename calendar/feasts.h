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
    const char *dateText;  // dd.mm
    const char *caption;   // UTF-8
    double fontSize = BannerDesignFontSize;  // the banner's size on that day
};

constexpr std::array<FixedFeast, 14> FixedFeasts = {{
    {"07.01", "Рождество Христово"},
    {"14.01", "Обрезание Господне"},
    {"19.01", "Крещение Господне"},
    {"15.02", "Сретение Господне"},
    {"07.04", "Благовещение Пресвятой Богородицы"},
    {"07.07", "Рождество Иоанна Предтечи"},
    {"12.07", "Святых первоверховных апостолов Петра и Павла", PeterAndPaulFontSize},
    {"19.08", "Преображение Господне (Спас)"},
    {"28.08", "Успение Пресвятой Богородицы"},
    {"11.09", "Усекновение главы Иоанна Предтечи"},
    {"21.09", "Рождество Пресвятой Богородицы"},
    {"27.09", "Воздвижение Креста Господня"},
    {"14.10", "Покров Пресвятой Богородицы"},
    {"04.12", "Введение во храм Пресвятой Богородицы"},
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
