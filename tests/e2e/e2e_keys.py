#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real input under a bare X server: a double-click on the ship, Delete, Alt
with a letter and the Super key leave the program open; the keys that type a
character still close it, with status 0.

usage: e2e_keys.py PROGRAM"""
import sys
import time

from startup import Started, fail
from xsession import XServer

WIDTH, HEIGHT = 1024, 768
# The ship (91 by 71 pixels at this size) stands in the window's bottom-right corner.
SHIP = (WIDTH - 45, HEIGHT - 35)
CLOSING_KEYS = ["Escape", "Return", "BackSpace", "space", "ctrl+c", "a", "7"]


def still_open(run, after):
    time.sleep(0.5)
    if run.process.poll() is not None:
        fail(f"{after} closed the program")


def main():
    program = sys.argv[1]
    x = XServer(WIDTH, HEIGHT)
    try:
        run = Started(x, program)
        run.wait_shown()
        run.wait_focused()
        x.run("xdotool", "mousemove", *map(str, SHIP))
        time.sleep(0.1)
        # The first click hides the ship; the second press falls on the bare
        # background.
        x.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        still_open(run, "a double-click on the ship")
        for key in ["Delete", "alt+x", "alt+shift+x", "Super_L", "super+x"]:
            run.key(key)
            still_open(run, f"the key {key}")
        run.key_and_wait("q")

        for key in CLOSING_KEYS:
            run = Started(x, program)
            run.wait_shown()
            run.key_and_wait(key)
        print("PASS")
    finally:
        x.close()


if __name__ == "__main__":
    main()
