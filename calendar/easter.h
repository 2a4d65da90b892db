// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace calendar {

// Orthodox Easter in the civil (Gregorian) calendar: Gauss's rule for the
// Julian calendar (M = 15, N = 6), then the Julian date converted through its
// Julian Day Number, so the calendars' real difference is used in every
// century (13 days in 1900-2099, 14 from March 2100).
QDate orthodoxEaster(int year);

struct MovableFeast {
    int offsetDays;  // from Easter
    const char *caption;  // UTF-8
};

// In the order they are tested.
constexpr std::array<MovableFeast, 6> MovableFeasts = {{
    {-49, "Прощеное воскресенье"},
    {-7, "Вербное воскресенье"},
    {-48, "Начало Великого Поста"},
    {49, "Троица. Пятидесятница"},
    {39, "Вознесение Господне"},
    {57, "Начало Петрова Поста"},
}};

constexpr const char *EasterCaption = "Пасха";

// The banner text for today when today is Easter or a movable feast of
// today's year, otherwise empty.
QString movableFeastCaption(QDate today);

} // namespace calendar
