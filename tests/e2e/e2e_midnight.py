#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program under faketime, left open across a real midnight and a
real New Year, read through the accessibility bus: the date line, today's
tooltip, the names and (on 1 January) the grid of the new year follow.

usage: e2e_midnight.py PROGRAM
Run on a session bus of its own (isolated.sh), so that the accessibility bus
is our own."""
import datetime
import os
import sys
import time

from pinned import PinnedProgram, fail, until

# The date line, by its tooltip (the title and the banner share it).
DATE_LINE = "Выбор цвета шрифта - щелчком мышки"
NAMES = "Выбор шрифта - щелчком мышки"             # the names
CLOCK = "Выбор цвета щелчком мышки"                # the clock
SECONDS_BEFORE_MIDNIGHT = 8

WEEKDAYS = ["понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"]
MONTHS_OF = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября",
             "ноября", "декабря"]


def shipped_names(program):
    """Day and month to the names the shipped file gives for them."""
    with open(os.path.join(os.path.dirname(program), "Data", "name.txt"), "rb") as file:
        lines = file.read().decode("cp1251").split("\r\n")
    return {line[:5]: line[6:1506] for line in lines if len(line) >= 5}


class Screen:
    def __init__(self, run, names):
        self.run, self.names = run, names

    def described(self, description):
        return [c.name for c in self.run.labels() if c.description == description]

    def shows_day(self, day):
        """True when the date line and the names are those of DAY."""
        return (day.strftime("%d.%m.%Y") in self.described(DATE_LINE)
                and self.described(NAMES) == [self.names[day.strftime("%d.%m")]])

    def with_line(self, line):
        """The labels whose description has LINE among its lines."""
        return [c.name for c in self.run.labels() if line in c.description.split("\n")]

    def today_marked(self, day):
        """Today's line comes first, then whatever else the day is."""
        return [c.name for c in self.run.labels()
                if c.description.split("\n")[0] == "Сегодня " + day.strftime("%d.%m.%Y")]

    def cell(self, month, row, column):
        return self.run.tables()[month - 1].queryTable().getAccessibleAt(row, column)


def full_date(day):
    return f"{WEEKDAYS[day.weekday()]}, {day.day} {MONTHS_OF[day.month - 1]} {day.year} г."


def check(program, before, after, extra=None, holiday=None):
    """HOLIDAY: the name a holiday on AFTER shows under today's line."""
    start = before.strftime("@%Y-%m-%d 23:59:") + f"{60 - SECONDS_BEFORE_MIDNIGHT:02}"
    with PinnedProgram(program, start, 1024, 768) as run:
        screen = Screen(run, shipped_names(program))
        until(lambda: screen.today_marked(before), "the fill never marked today", timeout=10)
        until(lambda: screen.shows_day(before), f"the screen never showed {before} before midnight")
        if screen.today_marked(before) != [full_date(before)]:
            fail(f"today's cell is not marked before midnight: {screen.today_marked(before)}")
        if extra:
            extra(screen, "before")
        checked = time.monotonic()
        until(lambda: screen.shows_day(after), f"the screen never moved on to {after}",
              timeout=SECONDS_BEFORE_MIDNIGHT + 10)
        # The clock label, a second's tick behind at most, tells how soon
        # after midnight the day moved on, as far as a reader of the bus sees.
        print(f"{after}: shown {time.monotonic() - checked:.1f} s after the check before midnight; "
              f"the clock read {screen.described(CLOCK)}")
        if holiday:
            until(lambda: full_date(after) in screen.with_line(holiday) and screen.today_marked(after) == [full_date(after)],
                  f"{after} never got today's line and its holiday's name")
        else:
            until(lambda: screen.today_marked(after) == [full_date(after)], f"{after} never got today's mark")
        if screen.today_marked(before):
            fail(f"the old day keeps today's tooltip: {screen.today_marked(before)}")
        if extra:
            extra(screen, "after")


def new_year(screen, when):
    # 29 February stands in February 2028 (Tuesday: row 1 of column 4), not in 2027.
    leap_day = screen.cell(2, 1, 4).name
    if (leap_day == "вторник, 29 февраля 2028 г.") != (when == "after"):
        fail(f"{when} New Year February's place of a 29th reads {leap_day!r}")
    if when == "after":
        # 1 January 2028 is a Saturday: row 5 of January's first week.
        first = screen.cell(1, 5, 0).name
        if first != "суббота, 1 января 2028 г.":
            fail(f"January's Saturday of the first week reads {first!r}")


def main():
    program = sys.argv[1]
    check(program, datetime.date(2027, 3, 15), datetime.date(2027, 3, 16))
    check(program, datetime.date(2027, 12, 31), datetime.date(2028, 1, 1), new_year, "День тельняшки; Новый год")
    print("PASS")


if __name__ == "__main__":
    main()
