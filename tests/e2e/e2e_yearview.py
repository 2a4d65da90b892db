#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Other years, the keyboard focus and the month tables, from outside: on
16 March 2027 PageDown fills the panels for 2028 (read through the
accessibility bus) and shows the year, Home brings 2027 back with today's
mark; the arrows and End move the focus, and each move's focus event names
the new day; every month panel answers queryTable(). None of these keys
closes the program; a character key still does.

usage: e2e_yearview.py PROGRAM
Run under dbus-run-session, so that the accessibility bus is our own."""
import sys
import time

import pyatspi
from gi.repository import GLib

from pinned import PinnedProgram, fail, until

PINNED = "@2027-03-16 10:00:00"   # a Tuesday
MONTHS = ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
          "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"]
WEEKDAYS = ["Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"]
# Weekday of each month's 1st (0 = Monday), from Python's datetime.
FIRST_WEEKDAYS = {2027: [4, 0, 0, 3, 5, 1, 3, 6, 2, 4, 0, 2],
                  2028: [5, 1, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4]}
MONTH_NAMES_OF = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа",
                  "сентября", "октября", "ноября", "декабря"]


class FocusEvents:
    """The names of the objects that gain the accessibility focus."""

    def __init__(self):
        self.names = []
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")

    def _on_focus(self, event):
        if event.detail1 == 1:
            self.names.append(event.source.name)

    def pump(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait_for(self, name, what):
        def seen():
            self.pump()
            return name in self.names
        until(seen, f"{what}: no focus event named {name!r} (got {self.names})")
        self.names.clear()


def grid_shows(tables, year):
    """Whether every month's 1st stands where YEAR puts it, named with YEAR,
    and New Year's Day carries its holiday mark: the fill has run for YEAR."""
    for month, table in enumerate(tables):
        cell = table.queryTable().getAccessibleAt(FIRST_WEEKDAYS[year][month], 0)
        if not cell.name.endswith(f" 1 {MONTH_NAMES_OF[month]} {year} г."):
            return False
        if month == 0 and cell.description != "День тельняшки; Новый год\nРождественский пост":
            return False
    return True


def main():
    program = sys.argv[1]
    focus = FocusEvents()
    with PinnedProgram(program, PINNED, 1024, 768) as run:
        tables = run.tables()
        if [t.name for t in tables] != MONTHS:
            fail(f"the month tables are {[t.name for t in tables]}")
        for table in tables:
            grid = table.queryTable()
            if (grid.nRows, grid.nColumns) != (7, 6) or grid.caption.name != table.name:
                fail(f"{table.name}: a table of {grid.nRows} by {grid.nColumns}, caption {grid.caption.name!r}")
            if [grid.getRowHeader(row).name for row in range(7)] != WEEKDAYS:
                fail(f"{table.name}: row headers {[grid.getRowHeader(row).name for row in range(7)]}")

        march = tables[2].queryTable()
        today = march.getAccessibleAt(1, 2)
        until(lambda: today.description == "Сегодня 16.03.2027\nВеликий пост", "today's cell was never marked")
        if today.name != "вторник, 16 марта 2027 г.":
            fail(f"today's cell reads {today.name!r}")
        shown_year = next(c for c in run.controls() if c.description.startswith("PageUp, PageDown"))
        if shown_year.getState().contains(pyatspi.STATE_SHOWING):
            fail("the shown-year label shows in the current year")

        wid = run.x.run("xdotool", "search", "--pid", str(run.pid)).stdout.split()[-1]

        def key(name):
            run.x.run("xdotool", "key", "--window", wid, name)

        # PageDown: the panels fill for 2028, the year shows, today stays.
        key("Next")
        until(lambda: grid_shows(tables, 2028), "PageDown did not fill the panels for 2028")
        if shown_year.name != "2028 год" or not shown_year.getState().contains(pyatspi.STATE_SHOWING):
            fail(f"the shown year reads {shown_year.name!r}")
        marked = [c.name for c in run.labels() if c.description.startswith("Сегодня")]
        if marked:
            fail(f"2028 marks today: {marked}")
        if "16.03.2027" not in [c.name for c in run.controls()]:
            fail("the date line no longer shows today")

        # Home: back to 2027, today marked again, the year label gone.
        key("Home")
        until(lambda: grid_shows(tables, 2027), "Home did not bring 2027 back")
        until(lambda: march.getAccessibleAt(1, 2).description == "Сегодня 16.03.2027\nВеликий пост", "Home lost today's mark")
        until(lambda: not shown_year.getState().contains(pyatspi.STATE_SHOWING) and not shown_year.name,
              "the year label stayed")

        # The focus: the first arrow shows it on today, then it moves.
        for name, expected in [("Down", "вторник, 16 марта 2027 г."), ("Down", "среда, 17 марта 2027 г."),
                               ("Right", "среда, 24 марта 2027 г."), ("End", "среда, 31 марта 2027 г."),
                               ("Down", "четверг, 1 апреля 2027 г."), ("Left", "четверг, 25 марта 2027 г."),
                               ("Next", "суббота, 25 марта 2028 г."), ("Home", "вторник, 16 марта 2027 г.")]:
            key(name)
            focus.wait_for(expected, name)
        focused = march.getAccessibleAt(1, 2)
        if not focused.getState().contains(pyatspi.STATE_FOCUSED):
            fail("the focused cell does not say so")
        if run.process.poll() is not None:
            fail("a navigation key closed the program")

        key("q")
        run.wait_closed("a character key")
        print("PASS")


if __name__ == "__main__":
    main()
