#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Files that are not what they should be, under a bare X server: a FIFO in
the lock's place is replaced with one line and the calendar shows; a lock
held by a live process that never answers the hand-over makes a second start
say so, with status 1, within a few seconds. Nothing waits for ever: every
start is bounded by a timeout.

usage: e2e_badfiles.py PROGRAM"""
import fcntl
import os
import subprocess
import sys
import time

from startup import Started, fail
from xsession import XServer

# The second start tries for 2 s.
GIVES_UP_WITHIN = 6


def check_fifo_lock(x, program):
    lock = os.path.join(x.runtime, "zorelan.lock")
    os.mkfifo(lock)
    first = Started(x, program)
    first.wait_shown()
    said = [line for line in first.key_and_wait("q").splitlines() if line.startswith("zorelan")]
    if said != [f"zorelan: устаревшая блокировка {lock} заменена (это именованный канал)"]:
        fail(f"a FIFO at the lock: {said}")
    if os.path.exists(lock):
        fail("the calendar left its lock behind")


def check_silent_first(x, program):
    """A process holds the lock and listens nowhere, as a first instance
    whose hand-over is gone."""
    lock = os.path.join(x.runtime, "zorelan.lock")
    with open(lock, "w", encoding="ascii") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        held.write(f"{os.getpid()}\nzorelan\n")
        held.flush()
        started = time.monotonic()
        try:
            second = subprocess.run([program], env=x.env(), capture_output=True, text=True, timeout=GIVES_UP_WITHIN)
        except subprocess.TimeoutExpired:
            fail(f"the second start did not give up within {GIVES_UP_WITHIN} s")
        took = time.monotonic() - started
    os.unlink(lock)
    said = [line for line in second.stderr.splitlines() if line.startswith("zorelan")]
    socket = os.path.join(x.runtime, "zorelan.socket")
    if second.returncode != 1 or said != [f"zorelan: календарь уже запущен, но не отвечает на {socket}"]:
        fail(f"the second start beside a silent first: status {second.returncode}, {second.stderr!r}")
    print(f"the second start gave up in {took:.1f} s")


def main():
    program = sys.argv[1]
    x = XServer(800, 600)
    try:
        check_fifo_lock(x, program)
        check_silent_first(x, program)
        print("PASS")
    finally:
        x.close()


if __name__ == "__main__":
    main()
