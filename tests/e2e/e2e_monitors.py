#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program started by hand on an X server of two screens, 1280 by
1024 and 1024 by 768: each screen gets a calendar window of its own, laid out
as a window of that size alone, and a character key on the second closes
both; started again, SIGTERM ends both at once.

usage: e2e_monitors.py PROGRAM"""
import sys
import time

from pinned import fail, until
from saverhost import SETTLE_SECONDS, Program, Screen, check_like_a_window_of_its_size
from xsession import XServer

SIZES = [(1280, 1024), (1024, 768)]


def main():
    program = sys.argv[1]
    x = XServer(*SIZES[0], extra_screens=SIZES[1:])
    screens = [Screen(x, number) for number in range(len(SIZES))]
    calendar = Program(x, program)
    try:
        pid = calendar.process.pid
        for number, (screen, (width, height)) in enumerate(zip(screens, SIZES)):
            until(lambda: screen.windows_of(pid), f"no window on screen {number}", timeout=20)
            shown = [d[2:6] for d in screen.windows_of(pid)]
            if shown != [(0, 0, width, height)]:
                fail(f"screen {number} of {width}x{height} has the windows {shown}")
        time.sleep(SETTLE_SECONDS)
        for number, (screen, (width, height)) in enumerate(zip(screens, SIZES)):
            check_like_a_window_of_its_size(screen.pixels(0, 0, width, height), width, height, program,
                                            f"screen {number}")

        second = screens[1].windows_of(pid)[0][0]
        x.run("xdotool", "key", "--window", hex(second.id), "q")
        calendar.wait_ended("a key on the second screen")

        calendar = Program(x, program)
        for number, screen in enumerate(screens):
            until(lambda: screen.windows_of(calendar.process.pid), f"no window on screen {number} the second time",
                  timeout=20)
        calendar.terminate()
        calendar = None
        print("PASS")
    finally:
        if calendar:
            calendar.kill()
        for screen in screens:
            screen.close()
        x.close()


if __name__ == "__main__":
    main()
