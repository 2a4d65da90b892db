#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real program under a bare X server with real input (xdotool)
and checks from outside what each action does: a month-name click and the
palette click recolour (seen on the screen), F10 held shows the prayer and its
release brings the names back, a double-click hides the music picture, the
ship is dragged to a free spot and hidden by a click, and a click on the bare
background closes the program.

usage: e2e_input.py PROGRAM
Run under dbus-run-session, so that the accessibility bus is our own."""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

from pinned import PinnedProgram, fail, until

PINNED = "@2025-07-12 10:00:00"
PRAYER_START = "Моли Бога о мне"


class Window:
    def __init__(self, run):
        self.x, self.run = run.x, run

    def control(self, name=None, description=None):
        for child in self.run.labels():
            if (name is None or child.name == name) and (description is None or child.description == description):
                return child
        fail(f"no control named {name!r} described {description!r}")

    @staticmethod
    def extents(control):
        e = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def centre(self, control):
        x, y, w, h = self.extents(control)
        return x + w // 2, y + h // 2

    @staticmethod
    def showing(control):
        return control.getState().contains(pyatspi.STATE_SHOWING)

    def xdotool(self, *args):
        result = self.x.run("xdotool", *map(str, args))
        if result.returncode != 0:
            fail(f"xdotool {' '.join(map(str, args))}: {result.stderr}")

    def click(self, point, button=1, repeat=1):
        self.xdotool("mousemove", point[0], point[1])
        time.sleep(0.1)
        self.xdotool("click", "--repeat", repeat, "--delay", 80, button)
        time.sleep(0.3)

    def recolours(self, point, box, attempts=8):
        """Whether clicks at POINT change the pixels in BOX. The colour is a
        random one of sixteen and may be the one already shown, so a click
        that changes nothing is tried again, spaced apart so that no two
        make a double-click."""
        before = self.pixels(box)
        for _ in range(attempts):
            self.click(point)
            if self.pixels(box) != before:
                return True
            time.sleep(0.5)
        return False

    def pixels(self, box):
        path = os.path.join(tempfile.gettempdir(), f"zorelan-e2e-{os.getpid()}.png")
        self.x.screenshot(path)
        x, y, w, h = box
        crop = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "rgb:-"], capture_output=True,
                              check=True).stdout
        os.remove(path)
        return crop


def main():
    program = sys.argv[1]
    with PinnedProgram(program, PINNED, 1024, 768) as run:
        window = Window(run)
        until(lambda: "Сегодня 12.07.2025" in [c.description for c in run.labels()], "the fill never finished")
        time.sleep(0.5)

        # A month-name click recolours the month's days.
        july = window.control(name="Июль")
        jx, jy, _, _ = window.extents(july)
        days = (jx - 20, jy + 30, 100, 110)
        if not window.recolours(window.centre(july), days):
            fail("clicks on Июль changed nothing in its days")

        # The palette recolours the weekday headers; the day cells stay.
        header = window.control(name="Пн")
        hx, hy, hw, hh = window.extents(header)
        palette = window.control(description="Выбор цвета шрифта дней недели")
        if not window.recolours(window.centre(palette), (hx, hy, hw, hh)):
            fail("clicks on the palette left the headers as they were")

        # F10 held shows the prayer; its release brings the names back.
        names = window.control(description="Выбор шрифта - щелчком мышки")
        shown = names.name
        window.xdotool("keydown", "F10")
        until(lambda: names.name.startswith(PRAYER_START), "F10 did not show the prayer")
        window.xdotool("keyup", "F10")
        until(lambda: names.name == shown, "releasing F10 did not bring the names back")

        # A double-click hides the music picture.
        music = window.control(name="Включить музыку!")
        window.click(window.centre(music), repeat=2)
        until(lambda: not window.showing(music), "a double-click did not hide the music picture")

        # The ship: dragged with the left button to a free spot, grab point
        # under the release point; then a click hides it.
        ship = window.control(name="Отбуксируй меня на глубоководье!")
        sx, sy, _, _ = window.extents(ship)
        grab = (sx + 20, sy + 15)
        drop = (560, 470)
        window.xdotool("mousemove", *grab)
        window.xdotool("mousedown", 1)
        for step in range(1, 11):
            window.xdotool("mousemove", grab[0] + (drop[0] - grab[0]) * step // 10,
                           grab[1] + (drop[1] - grab[1]) * step // 10)
            time.sleep(0.03)
        window.xdotool("mouseup", 1)
        until(lambda: window.extents(ship)[:2] == (drop[0] - 20, drop[1] - 15),
              f"the ship was not dropped under the pointer: {window.extents(ship)}")
        window.click(window.centre(ship))
        until(lambda: not window.showing(ship), "a click did not hide the ship")
        if run.process.poll() is not None:
            fail("the program closed before the background click")

        # A click on the bare background closes the program.
        window.click((300, 470))
        run.wait_closed("a click on the background")
        print("PASS")


if __name__ == "__main__":
    main()
