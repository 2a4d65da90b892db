#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A second start while the calendar runs, under a window manager (openbox)
on an X server of its own: the second start ends quickly with status 0, and
the running calendar, covered by another window, comes to the front with the
keyboard; the settings window opened over it comes in front, named as the
desktop entry. Another program of the user then holds more idle
connections to the hand-over than the calendar has descriptors (1,100
against the usual 1,024), and a second start still brings it to the front.
Skipped (77) where openbox is not installed.

usage: e2e_handover.py PROGRAM"""
import errno
import os
import resource
import shutil
import socket
import subprocess
import sys
import time

from desktops import desktop_entry_name
from pinned import until
from startup import Started, fail, program_lines
from xsession import XServer

ENDS_WITHIN = 5
FLOOD = 1100



def active(x):
    found = x.run("xdotool", "getactivewindow")
    return int(found.stdout) if found.returncode == 0 and found.stdout.strip() else None


def topmost(x):
    """The managed window on top: the last of the window manager's stacking list."""
    found = x.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    ids = found.stdout.split("#")[-1].replace(",", " ").split() if "#" in found.stdout else []
    return int(ids[-1], 16) if ids else None


def flood(path, count, timeout=30):
    """COUNT idle connections to the socket at PATH, each left open; a full
    queue is tried again until the calendar has taken from it."""
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard != resource.RLIM_INFINITY and hard < count + 64:
        print(f"SKIP: {count} connections need more than the {hard} descriptors allowed")
        sys.exit(77)
    resource.setrlimit(resource.RLIMIT_NOFILE, (count + 64, hard))
    clients = []
    deadline = time.monotonic() + timeout
    while len(clients) < count:
        if time.monotonic() > deadline:
            fail(f"only {len(clients)} connections in {timeout} s")
        client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        client.setblocking(False)
        code = client.connect_ex(path)
        if code == 0:
            clients.append(client)
        else:
            client.close()
            if code != errno.EAGAIN:
                fail(f"connecting to the hand-over: {os.strerror(code)}")
            time.sleep(0.002)
    return clients


def main():
    program = sys.argv[1]
    if not shutil.which("openbox") or not shutil.which("xprop"):
        print("SKIP: openbox or xprop is not installed")
        sys.exit(77)
    x = XServer(1024, 768)
    helpers = []
    try:
        helpers.append(subprocess.Popen(["openbox"], env=x.env(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL))
        until(lambda: "window id" in x.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout,
              "openbox did not start")
        first = Started(x, program)
        first.wait_shown()
        calendar = int(first.window)
        until(lambda: active(x) == calendar, "the calendar never became the active window")

        # Another window covers it and takes the keyboard.
        helpers.append(subprocess.Popen(["xlogo", "-geometry", "400x300+100+100"], env=x.env(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        until(lambda: active(x) not in (None, calendar) and topmost(x) != calendar,
              "the covering window did not come over the calendar")

        started = time.monotonic()
        second = subprocess.run([program], env=x.env(), capture_output=True, text=True, timeout=ENDS_WITHIN)
        took = time.monotonic() - started
        # It says nothing of its own; Qt may warn of a locale that is missing.
        said = program_lines(second.stderr)
        if second.returncode != 0 or said:
            fail(f"the second start ended with status {second.returncode}: {second.stderr}")
        if first.process.poll() is not None:
            fail("the second start ended the first")
        until(lambda: active(x) == calendar and topmost(x) == calendar,
              f"the calendar did not come to the front (active {active(x)}, on top {topmost(x)}, "
              f"calendar {calendar})", timeout=ENDS_WITHIN)
        print(f"the second start ended in {took * 1000:.0f} ms; the calendar is on top with the keyboard")

        # The settings window opened over the calendar comes in front with
        # the keyboard, named as the desktop entry.
        helpers.append(subprocess.Popen([program, "--settings"], env=x.env(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL))
        shown = lambda: x.run("xdotool", "search", "--onlyvisible", "--pid", str(helpers[-1].pid)).stdout.split()
        until(shown, "the settings window never showed")
        settings = int(shown()[0])
        until(lambda: active(x) == settings and topmost(x) == settings,
              f"the settings window did not come in front (active {active(x)}, on top {topmost(x)})")
        entry, _ = desktop_entry_name()
        wm_class = x.run("xprop", "-id", str(settings), "WM_CLASS").stdout
        if f'"zorelan", "{entry}"' not in wm_class:
            fail(f"the settings window's class is {wm_class.strip()}, not zorelan and {entry}")
        print("the settings window came in front, named as the desktop entry")
        helpers.pop().terminate()
        until(lambda: active(x) == calendar, "with the settings window gone the calendar has no keyboard")

        clients = flood(os.path.join(x.runtime, "zorelan.socket"), FLOOD)
        helpers.append(subprocess.Popen(["xlogo", "-geometry", "400x300+200+200"], env=x.env(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        until(lambda: active(x) not in (None, calendar) and topmost(x) != calendar,
              "the second covering window did not come over the calendar")
        second = subprocess.run([program], env=x.env(), capture_output=True, text=True, timeout=ENDS_WITHIN)
        if second.returncode != 0:
            fail(f"after {FLOOD} idle connections the second start ended with {second.returncode}: {second.stderr}")
        until(lambda: active(x) == calendar and topmost(x) == calendar,
              f"after {FLOOD} idle connections the calendar did not come to the front", timeout=ENDS_WITHIN)
        print(f"after {FLOOD} idle connections a second start still brought the calendar to the front")
        for client in clients:
            client.close()
        first.key_and_wait("q")
        print("PASS")
    finally:
        for helper in reversed(helpers):
            helper.terminate()
            helper.wait(timeout=10)
        x.close()


if __name__ == "__main__":
    main()
