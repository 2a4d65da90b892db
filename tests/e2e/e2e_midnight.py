#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program under faketime, left open across a real midnight and a
real New Year, read through the accessibility bus: the date line, today's
tooltip, the names and (on 1 January) the grid of the new year follow.

usage: e2e_midnight.py PROGRAM
Run under dbus-run-session, so that the accessibility bus is our own."""
import os
import sys
import time

import pyatspi

from pinned import PinnedProgram, fail, until

# The file times the font cache sees stay real.
os.environ["NO_FAKE_STAT"] = "1"

NAMES = "Выбор шрифта - щелчком мышки"   # the names label, by its tooltip
CLOCK = "Выбор цвета щелчком мышки"
SECONDS_BEFORE_MIDNIGHT = 8


def shipped_names(program):
    """Day and month to the names the shipped file gives for them."""
    with open(os.path.join(os.path.dirname(program), "Data", "name.txt"), "rb") as file:
        lines = file.read().decode("cp1251").split("\r\n")
    return {line[:5]: line[6:1506] for line in lines if len(line) >= 5}


class Screen:
    def __init__(self, run):
        self.run = run

    def labels(self):
        return [(c.name, c.description) for c in self.run.controls()]

    def described(self, description):
        return [name for name, d in self.labels() if d == description]

    def date_line(self, text):
        return any(name == text and d == "Выбор цвета шрифта - щелчком мышки" for name, d in self.labels())

    def names(self):
        return self.described(NAMES)

    def extents(self, name, description):
        for c in self.run.controls():
            if c.name == name and c.description == description:
                e = c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                return e.x, e.y
        fail(f"no control {name!r} described {description!r}")

    def shows_day(self, day, month, year, names):
        """True when the screen shows DAY.MONTH.YEAR as today."""
        text = f"{day:02}.{month:02}.{year}"
        return self.date_line(text) and self.names() == [names[text[:5]]]


def check(program, start, before, after, extra=None):
    names = shipped_names(program)
    with PinnedProgram(program, start, 1024, 768) as run:
        screen = Screen(run)
        until(lambda: "37" not in [n for n, _ in screen.labels()], "the fill never finished", timeout=10)
        until(lambda: screen.shows_day(*before, names), f"the screen never showed {before} before midnight")
        tip = "Сегодня %02d.%02d.%d" % before
        if screen.described(tip) != [str(before[0])]:
            fail(f"today's cell is not marked before midnight: {screen.described(tip)}")
        if extra:
            extra(screen, "before")
        shown = time.monotonic()
        until(lambda: screen.shows_day(*after, names), f"the screen never moved on to {after}",
              timeout=SECONDS_BEFORE_MIDNIGHT + 10)
        # The clock label, a second's tick behind at most, tells how soon after
        # midnight the day moved on.
        print(f"{after}: shown {time.monotonic() - shown:.1f} s after the check before midnight; "
              f"the clock read {screen.described(CLOCK)}")
        if screen.described(tip):
            fail(f"the old day keeps today's tooltip: {screen.described(tip)}")
        if extra:
            extra(screen, "after")


def midnight_in_march(screen, when):
    tip = screen.described("Сегодня 16.03.2027")
    if when == "after" and tip != ["16"]:
        fail(f"16 March is not marked as today: {tip}")


def new_year(screen, when):
    numbers = [name for name, _ in screen.labels()]
    # Only February of 2028 has a 29th besides the other eleven months.
    if numbers.count("29") != (11 if when == "before" else 12):
        fail(f"{when} New Year: {numbers.count('29')} months have a 29th")
    if when == "after":
        # 1 January 2028 is a Saturday: its cell stands level with January's "Сб".
        x, y = screen.extents("1", "День тельняшки; Новый год")
        saturdays = [c for c in screen.run.controls() if c.name == "Сб"]
        january = min(saturdays, key=lambda c: c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x
                      + c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y)
        header_y = january.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y
        if abs(header_y - y) > 2:
            fail(f"1 January 2028 is not in the Saturday row: {y} against {header_y}")


def main():
    program = sys.argv[1]
    check(program, f"@2027-03-15 23:59:{60 - SECONDS_BEFORE_MIDNIGHT:02}", (15, 3, 2027), (16, 3, 2027),
          midnight_in_march)
    check(program, f"@2027-12-31 23:59:{60 - SECONDS_BEFORE_MIDNIGHT:02}", (31, 12, 2027), (1, 1, 2028), new_year)
    print("PASS")


if __name__ == "__main__":
    main()
