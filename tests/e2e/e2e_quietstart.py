#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An ordinary start as a root shell without a desktop session makes it:
no session bus, the C locale, with the UTF-8 character type the launcher
sets and without it, as a session with no locale starts the desktop entry.
The calendar shows its window, prints nothing (Qt's warning of a locale
that is not UTF-8 included), starts no process of its own (no D-Bus
autolaunch), and a signal to end leaves nothing behind.

usage: e2e_quietstart.py PROGRAM"""
import os
import signal
import subprocess
import sys
import time
import uuid

from saverhost import processes_tagged
from startup import fail
from xsession import XServer


def quiet_start(x, program, locale):
    process = None
    tag = uuid.uuid4().hex  # marks every process the program may start
    try:
        env = x.env(ZORELAN_E2E_TAG=tag)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE", "LC_TIME"):
            env.pop(name, None)
        env.update(locale)
        process = subprocess.Popen([program], cwd=os.path.dirname(program), env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 10
        while not x.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).stdout.split():
            if process.poll() is not None or time.monotonic() > deadline:
                fail(f"no window (status {process.poll()}): {process.stderr.read()}")
            time.sleep(0.05)
        # What Qt's accessibility bridge or theme would start comes with the
        # window: looked for a moment after it has shown.
        time.sleep(1)
        others = [pid for pid in processes_tagged(tag) if pid != process.pid]
        if others:
            fail("the program started " + ", ".join(
                open(f"/proc/{pid}/cmdline", "rb").read().replace(b"\0", b" ").decode(errors="replace")
                for pid in others if os.path.exists(f"/proc/{pid}")))
        process.terminate()
        try:
            code = process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("SIGTERM did not end the program")
        printed = process.stderr.read()
        process = None
        if code != 0:
            fail(f"{locale}: the program ended with status {code}: {printed}")
        if printed:
            fail(f"{locale}: an ordinary start printed: {printed!r}")
        left = processes_tagged(tag)
        if left:
            fail(f"{locale}: processes left behind: {left}")
    finally:
        if process is not None:
            process.kill()
            process.wait()
        # Whatever the program started goes with the test, failed or not.
        for pid in processes_tagged(tag):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass


def main():
    program = sys.argv[1]
    x = XServer(1024, 768)
    try:
        for locale in ({"LC_CTYPE": "C.UTF-8"}, {}, {"LC_ALL": "C"}):
            quiet_start(x, program, locale)
        print("PASS")
    finally:
        x.close()


if __name__ == "__main__":
    main()
