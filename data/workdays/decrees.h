// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Russian government's decrees "О переносе выходных дней", one a year.
// Each moves a day off from a weekend day (a January holiday on a Saturday or
// Sunday, or a Saturday made a working day) to another date. The holidays
// themselves, the Labour Code's own move of a weekend holiday outside January
// and the shortened days follow from the rules in calendar/workdays.cpp.
// A user's YEAR.xml replaces a year of this table.

#include <array>

namespace workdays {

struct MonthDay {
    int month;
    int day;
};

struct DayOffMove {
    MonthDay from;  // a weekend day: a holiday, or a Saturday that is worked
    MonthDay to;    // the weekday that is off instead
};

struct Decree {
    int year;               // the year whose days off it moves
    const char *issued;     // the decree's date, DD.MM.YYYY
    int number;
    int moveCount;
    std::array<DayOffMove, 5> moves;
};

constexpr std::array<Decree, 14> Decrees = {{
    {2013, "15.08.2012", 828, 3, {{{{1, 5}, {5, 2}}, {{1, 6}, {5, 3}}, {{2, 23}, {5, 10}}}}},
    {2014, "28.05.2013", 444, 3, {{{{1, 4}, {5, 2}}, {{1, 5}, {6, 13}}, {{11, 1}, {11, 3}}}}},
    {2015, "27.08.2014", 860, 2, {{{{1, 3}, {1, 9}}, {{1, 4}, {5, 4}}}}},
    {2016, "24.09.2015", 1017, 3, {{{{1, 2}, {5, 3}}, {{1, 3}, {3, 7}}, {{2, 20}, {2, 22}}}}},
    {2017, "04.08.2016", 756, 2, {{{{1, 1}, {2, 24}}, {{1, 7}, {5, 8}}}}},
    {2018, "14.10.2017", 1250, 5,
     {{{{1, 6}, {3, 9}}, {{1, 7}, {5, 2}}, {{4, 28}, {4, 30}}, {{6, 9}, {6, 11}}, {{12, 29}, {12, 31}}}}},
    {2019, "01.10.2018", 1163, 3, {{{{1, 5}, {5, 2}}, {{1, 6}, {5, 3}}, {{2, 23}, {5, 10}}}}},
    {2020, "10.07.2019", 875, 2, {{{{1, 4}, {5, 4}}, {{1, 5}, {5, 5}}}}},
    {2021, "10.10.2020", 1648, 3, {{{{1, 2}, {11, 5}}, {{1, 3}, {12, 31}}, {{2, 20}, {2, 22}}}}},
    {2022, "29.09.2021", 1648, 3, {{{{1, 1}, {5, 3}}, {{1, 2}, {5, 10}}, {{3, 5}, {3, 7}}}}},
    {2023, "29.08.2022", 1505, 2, {{{{1, 1}, {2, 24}}, {{1, 8}, {5, 8}}}}},
    {2024, "10.08.2023", 1314, 5,
     {{{{1, 6}, {5, 10}}, {{1, 7}, {12, 31}}, {{4, 27}, {4, 29}}, {{11, 2}, {4, 30}}, {{12, 28}, {12, 30}}}}},
    {2025, "04.10.2024", 1335, 3, {{{{1, 4}, {5, 2}}, {{1, 5}, {12, 31}}, {{11, 1}, {11, 3}}}}},
    {2026, "24.09.2025", 1466, 2, {{{{1, 3}, {1, 9}}, {{1, 4}, {12, 31}}}}},
}};

// The first year the day kinds are known for: the Labour Code's holiday list
// as it stands came into force for it.
constexpr int FirstYear = 2013;

} // namespace workdays
