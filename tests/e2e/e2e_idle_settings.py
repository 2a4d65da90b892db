#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The idle calendar from the settings window, driven over the accessibility
bus on a bare X server: off without settings; turned on with 0.5 minutes and
OK, it writes an autostart entry that desktop-file-validate accepts and that
starts `PROGRAM --idle`, and a watcher runs at once, waiting 0.5 minutes;
turned off again, the entry goes and the watcher ends.

usage: e2e_idle_settings.py PROGRAM
Run under dbus-run-session, so that the accessibility bus is our own."""
import os
import shlex
import shutil
import subprocess
import sys
import time

import pyatspi

from e2e_idle import ended
from e2e_settings import Check, control, press
from pinned import fail, find_application, until

TOGGLE = ("Toggle", "toggle", "Press", "press", "click")


def watcher(check):
    """The process number of the watcher that holds its lock, or None."""
    lock = os.path.join(check.x.runtime, "zorelan-idle.lock")
    try:
        with open(lock) as held:
            pid = int(held.readline().strip() or 0)
    except (FileNotFoundError, ValueError):
        return None
    try:
        return pid if os.path.basename(os.readlink(f"/proc/{pid}/exe")) == "zorelan-idle" else None
    except OSError:
        return None


def set_idle(check, on, minutes=None):
    """Opens the settings window, turns the idle calendar ON or off, sets
    MINUTES and presses OK; the window's process."""
    dialog = check.start("--settings")
    app = find_application(dialog)
    idle = control(app, pyatspi.ROLE_CHECK_BOX, "Показывать календарь после бездействия")
    if idle.getState().contains(pyatspi.STATE_CHECKED) == on:
        fail(f"the idle calendar is already {'on' if on else 'off'}")
    press(idle, TOGGLE)
    until(lambda: idle.getState().contains(pyatspi.STATE_CHECKED) == on, "the check box did not toggle")
    if minutes is not None:
        control(app, pyatspi.ROLE_SPIN_BUTTON, "Минут бездействия").queryValue().currentValue = minutes
    press(control(app, pyatspi.ROLE_PUSH_BUTTON, "ОК"), ("Press", "press", "click"))
    return dialog


def main():
    program = sys.argv[1]
    if not shutil.which("desktop-file-validate"):
        print("SKIP: desktop-file-validate is not installed")
        sys.exit(77)
    check = Check(program)
    entry = os.path.join(check.folder, "config", "autostart", "zorelan-idle.desktop")
    try:
        check.ended(set_idle(check, True, minutes=0.5), "OK")
        if not os.path.isfile(entry):
            fail("turned on, the idle calendar wrote no autostart entry")
        validated = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        if validated.returncode != 0 or validated.stdout.strip():
            fail(f"desktop-file-validate: {validated.stdout}{validated.stderr}")
        with open(entry, encoding="utf-8") as text:
            execs = [line.split("=", 1)[1].strip() for line in text if line.startswith("Exec=")]
        command = shlex.split(execs[0]) if execs else []
        if len(command) != 2 or os.path.realpath(command[0]) != os.path.realpath(program) or command[1] != "--idle":
            fail(f"the entry starts {execs}, not {program} --idle")
        with open(check.conf, encoding="utf-8") as conf:
            if "idleminutes=0.5\n" not in conf.read():
                fail("the settings file does not hold the minutes chosen")
        until(lambda: watcher(check), "no watcher started with the idle calendar turned on", timeout=10)
        running = watcher(check)

        check.ended(set_idle(check, False), "OK")
        if os.path.exists(entry):
            fail("turned off, the idle calendar left its autostart entry")
        deadline = time.monotonic() + 5
        while not ended(running):
            if time.monotonic() > deadline:
                fail("turned off, the idle calendar left its watcher running")
            time.sleep(0.05)
    finally:
        if watcher(check):
            os.kill(watcher(check), 15)
        check.close()
    print("PASS")


if __name__ == "__main__":
    main()
