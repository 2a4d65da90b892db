#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Ends the real program with SIGTERM, SIGINT and SIGHUP under a bare X
server and checks from outside that each ends it at once with status 0 and
its lock gone, and that a start right after works.

usage: e2e_signals.py PROGRAM"""
import os
import signal
import sys

from startup import Started, fail
from xsession import XServer

# A hang, not a slow machine, is what this catches; the times are printed.
ENDS_WITHIN = 5


def main():
    program = sys.argv[1]
    x = XServer(1024, 768)
    try:
        lock = os.path.join(x.runtime, "zorelan.lock")
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            run = Started(x, program)
            run.wait_shown()
            if not os.path.exists(lock):
                fail("no lock while the program runs")
            code, seconds = run.signal_and_wait(number, ENDS_WITHIN)
            print(f"{number.name}: status {code} after {seconds * 1000:.0f} ms")
            if code != 0:
                fail(f"{number.name} ended the program with status {code}")
            if os.path.exists(lock):
                fail(f"the lock stayed after {number.name}")

        # A start right after shows its window, and a key still closes it.
        run = Started(x, program)
        run.wait_shown()
        run.key_and_wait("q")
        print("PASS")
    finally:
        x.close()


if __name__ == "__main__":
    main()
