#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Files that are not what they should be, under a bare X server: a FIFO in
the lock's place is replaced with one line and the calendar shows; a lock
held by a live process that never answers the hand-over makes a second start
say so, with status 1, within a few seconds; with no XDG_RUNTIME_DIR and
the program's folder in the temporary folder made by another user (root
plays that user), the calendar shows, says in one line that it runs without
the guard, and puts nothing there; a FIFO or a folder in the
place of the user's name.txt is passed over with one line naming it, and the
window shows today's names from the shipped file, read through the
accessibility bus. Nothing waits for ever: every start is bounded by a
timeout.

usage: e2e_badfiles.py PROGRAM
Run on a session bus of its own (isolated.sh), so that the accessibility bus
is our own."""
import datetime
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import time

import pyatspi

from pinned import find_application, until
from startup import Started, fail, program_lines
from xsession import XServer

# The second start tries for 2 s.
GIVES_UP_WITHIN = 6


def check_fifo_lock(x, program):
    lock = os.path.join(x.runtime, "zorelan.lock")
    os.mkfifo(lock)
    first = Started(x, program)
    first.wait_shown()
    said = program_lines(first.key_and_wait("q"))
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
    said = program_lines(second.stderr)
    socket = os.path.join(x.runtime, "zorelan.socket")
    if second.returncode != 1 or said != [f"zorelan: календарь уже запущен, но не отвечает на {socket}"]:
        fail(f"the second start beside a silent first: status {second.returncode}, {second.stderr!r}")
    print(f"the second start gave up in {took:.1f} s")


def check_foreign_runtime(x, program):
    if os.geteuid() != 0:
        print("the folder of another user needs root to make: not checked")
        return
    temp = os.path.join(x.runtime, "temp")
    os.mkdir(temp)
    os.chmod(temp, 0o1777)
    theirs = os.path.join(temp, f"zorelan-{os.geteuid()}")
    os.mkdir(theirs, 0o700)
    os.chown(theirs, 65534, 65534)
    env = x.env(TMPDIR=temp)
    del env["XDG_RUNTIME_DIR"]
    calendar = Started(x, program, env=env)
    calendar.wait_shown()
    status, _ = calendar.signal_and_wait(signal.SIGTERM, 10)
    said = program_lines(calendar.process.stderr.read())
    expected = f"zorelan: каталог {theirs} не годится (каталог другого пользователя); запуск без защиты от второго экземпляра"
    if status != 0 or said != [expected]:
        fail(f"beside another user's folder: status {status}, said {said}")
    if os.listdir(theirs):
        fail(f"the calendar put {os.listdir(theirs)} in another user's folder")


# The names' label, by its tooltip.
NAMES = "Выбор шрифта - щелчком мышки"


def shipped_names(program):
    """Today's names in the shipped file."""
    with open(os.path.join(os.path.dirname(program), "Data", "name.txt"), "rb") as file:
        lines = file.read().decode("cp1251").split("\r\n")
    today = datetime.datetime.now(datetime.timezone.utc).strftime("%d.%m")
    return next(line[6:1506] for line in lines if line.startswith(today))


def shown_names(app):
    window = next(w for w in app if w.getRole() in (pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME))
    return [c.name for c in window if c.description == NAMES]


def check_bad_names(x, program):
    user = os.path.join(x.runtime, "data", "zorelan", "name.txt")
    shipped = os.path.join(os.path.realpath(os.path.dirname(program)), "Data", "name.txt")
    expected = shipped_names(program)
    for kind, make, reason in (("a FIFO", os.mkfifo, "это именованный канал"),
                               ("a folder", os.makedirs, "это каталог")):
        os.makedirs(os.path.dirname(user), exist_ok=True)
        make(user)
        env = x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        calendar = Started(x, program, env=env)
        try:
            app = find_application(calendar.process)
            until(lambda: shown_names(app) == [expected],
                  f"{kind} at name.txt: the window shows {shown_names(app)!r}, not the shipped names", timeout=10)
        except BaseException:
            calendar.process.kill()
            raise
        status, _ = calendar.signal_and_wait(signal.SIGTERM, 10)
        said = program_lines(calendar.process.stderr.read())
        if status != 0 or said != [f"zorelan: {user} ({reason}) не годится, взят {shipped}"]:
            fail(f"{kind} at name.txt: status {status}, said {said}")
        shutil.rmtree(user) if os.path.isdir(user) else os.unlink(user)


def main():
    program = sys.argv[1]
    x = XServer(800, 600)
    try:
        check_fifo_lock(x, program)
        check_silent_first(x, program)
        check_foreign_runtime(x, program)
        check_bad_names(x, program)
        print("PASS")
    finally:
        x.close()


if __name__ == "__main__":
    main()
