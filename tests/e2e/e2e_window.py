#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the real program under a bare X server on a pinned date and checks
from outside, through the accessibility bus and the X server, that its window
covers the screen, the twelve months are filled, today is marked, and a key
closes it.

usage: e2e_window.py PROGRAM SCREENSHOT.png
Run under dbus-run-session, so that the accessibility bus is our own."""
import datetime
import sys
import time

from pinned import PinnedProgram, fail, until

PINNED = "@2025-07-12 10:00:00"   # a Saturday, and the feast of Peter and Paul
MONTHS = ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
          "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"]


WEEKDAYS = ["понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"]
MONTHS_OF = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября",
             "ноября", "декабря"]


def full_date(day):
    return f"{WEEKDAYS[day.weekday()]}, {day.day} {MONTHS_OF[day.month - 1]} {day.year} г."


def main():
    program, screenshot = sys.argv[1], sys.argv[2]
    with PinnedProgram(program, PINNED, 1280, 1024) as run:
        # All twelve fills are done within moments of showing: today's mark
        # and December's last holiday mark are written.
        def described(text):
            return [c.name for c in run.labels() if c.description == text]
        until(lambda: described("Сегодня 12.07.2025") and
              described("День Каспийского высшего военно-морского училища\nРождественский пост"),
              "the fill never finished", timeout=10)
        time.sleep(0.5)
        labels = [(c.name, c.description) for c in run.labels()]
        names = [name for name, _ in labels]
        if len(labels) != 552:
            fail(f"expected 548 labels and 4 pictures, found {len(labels)} controls")
        for month in MONTHS:
            if month not in names:
                fail(f"month name {month} missing")
        # Each month a table: every place named by the date of 2025 it stands
        # for, weekday rows from Monday, week columns; empty outside the month.
        tables = run.tables()
        for month, table in enumerate(tables, start=1):
            grid = table.queryTable()
            first = datetime.date(2025, month, 1)
            for column in range(6):
                for row in range(7):
                    day = first + datetime.timedelta(days=7 * column + row - first.weekday())
                    expected = "" if day.month != month else full_date(day)
                    if grid.getAccessibleAt(row, column).name != expected:
                        fail(f"{MONTHS[month - 1]} ({row}, {column}) reads "
                             f"{grid.getAccessibleAt(row, column).name!r}, not {expected!r}")
        if described("Сегодня 12.07.2025") != ["суббота, 12 июля 2025 г."]:
            fail(f"today's cell is not marked: {described('Сегодня 12.07.2025')}")
        if "12.07.2025" not in names:
            fail("the date line is missing")

        # The window covers the screen, from the X server's point of view.
        ids = run.x.run("xdotool", "search", "--pid", str(run.pid)).stdout.split()
        geometries = {wid: run.x.run("xdotool", "getwindowgeometry", "--shell", wid).stdout for wid in ids}
        full = [wid for wid, g in geometries.items()
                if "X=0\n" in g and "Y=0\n" in g and "WIDTH=1280\n" in g and "HEIGHT=1024\n" in g]
        if not full:
            fail(f"no window covers the 1280x1024 screen: {geometries}")

        # The banner names the feast from start-up on.
        until(lambda: "Святых первоверховных апостолов Петра и Павла" in [c.name for c in run.controls()],
              "the banner never named the feast")
        time.sleep(0.5)
        run.x.screenshot(screenshot)

        run.x.run("xdotool", "key", "--window", full[0], "q")
        run.wait_closed("a character key")
        print("PASS")


if __name__ == "__main__":
    main()
