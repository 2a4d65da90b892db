// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/daycells.h"
#include "runtime/palette.h"

#include <array>

namespace calendar {

enum class Trigger {
    DayText,      // the caption is exactly the decimal text of `first`
    SundayRange,  // the caption is the text of a day first..last, on a Sunday-row tick
    FixedCell,    // cell `first`, on every tick, whatever it holds
    MarchEquinox, // the caption is the text of the day of the year's March equinox, Moscow time
};

struct HolidayMark {
    int month;
    Trigger trigger;
    int first;
    int last;  // SundayRange only
    bool hasColour;
    runtime::Rgb colour;
    const char *toolTip;  // UTF-8
    // A month-name click puts this mark's tooltip back as well as its colour.
    bool repaintRestoresToolTip = false;
};

namespace detail {
constexpr HolidayMark day(int month, int day, runtime::Rgb colour, const char *toolTip)
{
    return {month, Trigger::DayText, day, day, true, colour, toolTip};
}
constexpr HolidayMark dayRepaintedWithToolTip(int month, int day, runtime::Rgb colour, const char *toolTip)
{
    return {month, Trigger::DayText, day, day, true, colour, toolTip, true};
}
constexpr HolidayMark sundays(int first, int last, const char *toolTip)
{
    return {7, Trigger::SundayRange, first, last, true, runtime::Blue, toolTip};
}
constexpr HolidayMark marchEquinox(const char *toolTip)
{
    return {3, Trigger::MarchEquinox, 0, 0, true, runtime::Blue, toolTip};
}
constexpr HolidayMark fixedCell(int month, int cell, const char *toolTip)
{
    return {month, Trigger::FixedCell, cell, cell, false, 0, toolTip};
}
} // namespace detail

// Public holidays and naval days, month by month in the order they are tested.
// August has none. One tooltip ends mid-word and is shown that way.
constexpr std::array<HolidayMark, 35> HolidayTable = {{
    detail::day(1, 1, runtime::Red, "День тельняшки; Новый год"),
    detail::day(1, 7, runtime::Red, "Рождество Христово"),
    detail::day(1, 10, runtime::Blue, "День инженер-механика"),
    detail::day(1, 15, runtime::Blue, "День Главного штаба ВМФ"),
    detail::day(1, 25, runtime::Blue, "День штурмана"),
    detail::dayRepaintedWithToolTip(2, 23, runtime::Red, "День защитника Отечества"),
    detail::day(3, 5, runtime::Blue, "День Мореходных училищ"),
    detail::day(3, 8, runtime::Red, "Международный Женский день"),
    detail::day(3, 19, runtime::Blue, "День моряка-подводника"),
    detail::marchEquinox("День весеннего равноденствия"),
    detail::day(3, 22, runtime::Blue, "День Балтийского моря"),
    detail::fixedCell(4, 13, "День селёдки"),
    detail::day(5, 1, runtime::Red, "День весны и труда"),
    detail::day(5, 5, runtime::Blue, "День водолаза"),
    detail::day(5, 7, runtime::Blue, "День связиста, специалиста РТС,Р"),
    detail::day(5, 9, runtime::Red, "День Победы"),
    detail::day(5, 13, runtime::Blue, "День Черноморского флота"),
    detail::day(5, 18, runtime::Blue, "День Балтийского флота"),
    detail::day(5, 21, runtime::Blue, "День Тихоокеанского флота"),
    detail::day(5, 28, runtime::Blue, "День пограничника"),
    detail::day(6, 1, runtime::Blue, "День Северного флота"),
    detail::day(6, 12, runtime::Red, "День России"),
    detail::day(6, 20, runtime::Blue, "День минера-торпедиста"),
    detail::dayRepaintedWithToolTip(7, 17, runtime::Blue, "День авиации ВМФ"),
    detail::sundays(1, 7, "День морского и речного флота"),
    detail::sundays(8, 14, "День рыбака"),
    detail::sundays(25, 31, "День Военно-Морского Флота"),
    detail::day(9, 8, runtime::Blue, "Праздник Новороссийского военно-морского района"),
    detail::day(10, 8, runtime::Blue, "День командира корабля"),
    detail::day(10, 30, runtime::Blue, "День моряка-надводника"),
    detail::day(11, 4, runtime::Red, "День народного единства"),
    detail::day(11, 15, runtime::Blue, "День Каспийской флотилии"),
    detail::day(11, 19, runtime::Blue, "День ракетчика и артиллериста"),
    detail::day(11, 27, runtime::Blue, "День Морской пехоты"),
    detail::day(12, 9, runtime::Blue, "День Каспийского высшего военно-морского училища"),
}};

// The day of the month a DayText or MarchEquinox mark stands on in `year`;
// 0 for the other kinds.
int markedDay(const HolidayMark &mark, int year);

// The tooltip `mark` writes in `year`: the table's, and for the equinox its
// instant after it ("День весеннего равноденствия, 20 марта 17:25").
QString markToolTip(const HolidayMark &mark, int year);

// The holiday step of one fill tick: tests cell `cellNo`, just written, against
// the marks of `month` of `year` that name a day, in table order; each match writes
// its colour, then its tooltip. A Sunday range counts only when dayNo is a
// multiple of 7. A cell outside 0..36 is left alone.
void applyHolidayMarks(int year, int month, int cellNo, int dayNo, DayCells &cells);

// The month's FixedCell marks standing on `cell` (the fill calls this right
// after colouring each weekend cell).
void applyFixedCellMarks(int month, int cell, DayCells &cells);

} // namespace calendar
