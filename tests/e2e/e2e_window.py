#!/usr/bin/python3
"""Starts the real program under a bare X server on a pinned date and checks
from outside, through the accessibility bus and the X server, that its window
covers the screen, the twelve months are filled, today is marked, and a key
closes it.

usage: e2e_window.py PROGRAM SCREENSHOT.png
Run under dbus-run-session, so that the accessibility bus is our own."""
import os
import subprocess
import sys
import time

import pyatspi

from xsession import XServer

PINNED = "@2025-07-12 10:00:00"   # a Saturday, and the feast of Peter and Paul
MONTHS = ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
          "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def find_application(timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.name == "zorelan":
                    return app
            except Exception:
                pass
        time.sleep(0.3)
    fail("the program never showed up on the accessibility bus")


def labels_of(window):
    return [(child.name, child.description) for child in window]


def main():
    program, screenshot = sys.argv[1], sys.argv[2]
    x = XServer(1280, 1024)
    app_process = None
    try:
        # The date is pinned, and runs on from there; timers keep real time.
        env = x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                    FAKETIME_DONT_FAKE_MONOTONIC="1", DONT_FAKE_MONOTONIC="1")
        app_process = subprocess.Popen(["faketime", "-f", PINNED, program], cwd=os.path.dirname(program), env=env)
        app = find_application()
        pid = app.get_process_id()  # faketime runs the program as its child
        window = next((w for w in app if w.getRole() == pyatspi.ROLE_WINDOW or w.getRole() == pyatspi.ROLE_FRAME),
                      None)
        if window is None:
            fail("no window")

        # All twelve fills are done within moments of showing.
        deadline = time.time() + 10
        while True:
            labels = labels_of(window)
            names = [name for name, _ in labels]
            if names.count("37") == 0 or time.time() > deadline:
                break
            time.sleep(0.2)
        if len(labels) != 551:
            fail(f"expected 547 labels and 4 pictures, found {len(labels)} controls")
        for month in MONTHS:
            if month not in names:
                fail(f"month name {month} missing")
        if "37" in names or "36" in names or "32" in names:
            fail("design numbers left in the grid")
        for day in range(1, 29):
            if names.count(str(day)) != 12:
                fail(f"day {day} is not in all twelve months ({names.count(str(day))})")
        if names.count("31") != 7 or names.count("30") != 11:
            fail("month lengths are wrong")
        today = [name for name, description in labels if description == "Сегодня 12.07.2025"]
        if today != ["12"]:
            fail(f"today's cell is not marked: {today}")
        if "12.07.2025" not in names:
            fail("the date line is missing")

        # The window covers the screen, from the X server's point of view.
        ids = x.run("xdotool", "search", "--pid", str(pid)).stdout.split()
        geometries = [x.run("xdotool", "getwindowgeometry", "--shell", wid).stdout for wid in ids]
        full = [g for g in geometries if "X=0\n" in g and "Y=0\n" in g and "WIDTH=1280\n" in g and "HEIGHT=1024\n" in g]
        if not full:
            fail(f"no window covers the 1280x1024 screen: {geometries}")

        # The banner names the feast 1.5 s after start.
        deadline = time.time() + 5
        while "Святых первоверховных апостолов Петра и Павла" not in [c.name for c in window]:
            if time.time() > deadline:
                fail("the banner never named the feast")
            time.sleep(0.2)

        time.sleep(0.5)
        x.screenshot(screenshot)

        x.run("xdotool", "key", "--window", full and ids[geometries.index(full[0])] or ids[0], "q")
        try:
            code = app_process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("a character key did not close the program")
        if code != 0:
            fail(f"the program ended with {code}")
        app_process = None
        print("PASS")
    finally:
        if app_process is not None:
            app_process.kill()
        x.close()


if __name__ == "__main__":
    main()
