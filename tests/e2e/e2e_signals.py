#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Ends the real program with SIGTERM, SIGINT and SIGHUP under a bare X
server and checks from outside that each ends it at once with status 0 and
its lock gone, and that a start right after works and says nothing (the
sound libraries included, where there is no sound device); the same for a signal
that comes while the program starts: 0, 5 and 20 ms after its first
instruction, long before its window. Before that instruction the system's
default applies (the program ends by the signal); then it must have left no
lock behind either.

usage: e2e_signals.py PROGRAM"""
import os
import re
import signal
import sys
import time

from startup import Started, fail
from xsession import XServer

# A hang, not a slow machine, is what this catches; the times are printed.
ENDS_WITHIN = 5
# Qt's own notice where the tests' Russian locale is not installed, as in a
# fresh root: the machine's, not the program's.
QT_LOCALE_NOTICE = re.compile(r"Detected locale .*?for more information\.\n", re.S)
# Milliseconds after the program's first instruction: before the lock, the
# window, the event loop.
EARLY = (0, 5, 20)


def catches(pid, number):
    """Whether the process has a handler for the signal, from the kernel's
    own record."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("SigCgt:"):
                    return bool(int(line.split()[1], 16) & (1 << (number - 1)))
    except FileNotFoundError:
        pass
    return False


def wait_caught(run, number):
    deadline = time.monotonic() + ENDS_WITHIN
    while not catches(run.process.pid, number):
        if run.process.poll() is not None or time.monotonic() > deadline:
            fail(f"the program never caught {number.name}")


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

        for delay in EARLY:
            for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
                run = Started(x, program)
                wait_caught(run, number)
                time.sleep(delay / 1000)
                code, seconds = run.signal_and_wait(number, ENDS_WITHIN)
                print(f"{number.name} {delay} ms after the first instruction: status {code} after "
                      f"{seconds * 1000:.0f} ms")
                if code != 0:
                    fail(f"{number.name} {delay} ms after the first instruction ended the program with status {code}")
                if os.path.exists(lock):
                    fail(f"the lock stayed after {number.name} {delay} ms after the first instruction")

        # At once after the start, while the system still loads the program.
        run = Started(x, program)
        code, seconds = run.signal_and_wait(signal.SIGTERM, ENDS_WITHIN)
        print(f"SIGTERM at once: status {code} after {seconds * 1000:.0f} ms")
        if code not in (0, -signal.SIGTERM) or os.path.exists(lock):
            fail(f"SIGTERM at once: status {code}, lock left: {os.path.exists(lock)}")

        # A start right after shows its window, and a key still closes it.
        # Its music plays, or without a sound device is skipped quietly: with
        # nothing wrong, nothing is said.
        run = Started(x, program)
        run.wait_shown()
        said = QT_LOCALE_NOTICE.sub("", run.key_and_wait("q"))
        if said.strip():
            fail(f"a start with nothing wrong said {said!r}")
        print("PASS")
    finally:
        x.close()


if __name__ == "__main__":
    main()
