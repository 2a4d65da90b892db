#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The calendar as a Wayland client among other windows, under sway or
mutter --wayland --headless: the settings window, opened over the running
calendar, carries the desktop entry's app id; once it has taken the focus and
is closed again, the calendar has the focus and is full screen; and a second
start, with the token a launcher passes in XDG_ACTIVATION_TOKEN and without
one, ends at once with status 0 and, where the compositor honours the token,
brings the covered calendar back to the front, full screen. SIGTERM then ends
the calendar with status 0.

sway keeps a window that opens under a full-screen one behind it, whatever it
asks: the test gives the settings window the focus itself (swaymsg focus),
which takes the calendar out of full screen, as a user's click does. sway
gives the focus to a window that asks for it only as its configuration says
(focus_on_window_activation; only urgency by default): the test's sway says
"smart". mutter's side is read through the accessibility bus: the window that
is active, and its size; headless mutter has no input, and without a user's
input in a token it activates nothing. Exits 77 where the compositor is not
installed.

usage: e2e_wayland.py sway|sway_two_outputs|mutter PROGRAM ACTIVATION_TOKEN_TOOL
Run under dbus-run-session, so that the session and accessibility buses are
our own."""
import os
import shutil
import signal
import subprocess
import sys
import time

import pyatspi

from desktops import (DESKTOP_ENTRY, HEIGHT, ROOT, SKIP, WIDTH, MutterWaylandDesktop, SwayDesktop, as_nobody,
                      copy_into, desktop_entry_name, nobody_folder)
from pinned import fail, find_application, until

ENDS_WITHIN = 5
SWAY_SETTINGS = "focus_on_window_activation smart\n"
# One output, or two of other sizes: each calendar window comes back.
SWAY_OUTPUTS = {"sway": [(WIDTH, HEIGHT)], "sway_two_outputs": [(WIDTH, HEIGHT), (1280, 1024)]}


def accessible_window(app):
    return next((w for w in app if w.getRole() in (pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG)),
                None)


class Program:
    """PROGRAM with ARGUMENTS on DESKTOP, found on the accessibility bus."""

    def __init__(self, desktop, program, *arguments):
        env = desktop.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        env.pop("XDG_ACTIVATION_TOKEN", None)
        self.process = subprocess.Popen([program, *arguments], cwd=os.path.dirname(program), env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pid = self.process.pid
        self.app = find_application(self.process)
        until(lambda: accessible_window(self.app) is not None, "the program shows no window", timeout=20)

    def active(self):
        window = accessible_window(self.app)
        return window is not None and window.getState().contains(pyatspi.STATE_ACTIVE)

    def size(self):
        extents = accessible_window(self.app).queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        return extents.width, extents.height

    def close(self):
        """Ends it as a window the user closes goes."""
        self.process.terminate()
        self.process.wait(timeout=ENDS_WITHIN)

    def end(self):
        """SIGTERM ends the calendar with status 0."""
        self.process.send_signal(signal.SIGTERM)
        try:
            code = self.process.wait(timeout=ENDS_WITHIN)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            fail(f"SIGTERM did not end process {self.pid}")
        if code != 0:
            fail(f"process {self.pid} ended with status {code} after SIGTERM")


class Sway:
    """What sway's tree says of a program's windows, on outputs of the SIZES
    given."""

    honours_tokens = True

    def __init__(self, sizes):
        self.desktop = SwayDesktop(sizes, SWAY_SETTINGS)

    def view(self, program):
        views = self.desktop.views_of(program.pid, self.desktop.tree())
        return views[0] if len(views) == 1 else None

    def app_id(self, program):
        view = self.view(program)
        return view and view.get("app_id")

    def calendars(self, program):
        """Each output's rectangle and the program's views on it."""
        return [(output["rect"], self.desktop.views_of(program.pid, output)) for output in self.desktop.outputs()]

    def in_front(self, program):
        """Whether it covers every output with a window of its own, full
        screen, and one of them has the focus."""
        found = self.calendars(program)
        return (all(len(views) == 1 and views[0].get("fullscreen_mode") == 1 and views[0]["rect"] == rect
                    for rect, views in found)
                and any(views[0].get("focused") for _, views in found))

    def describe(self, program):
        return "; ".join(f"on {rect}: " + ", ".join(f"focused {v.get('focused')}, fullscreen_mode "
                                                    f"{v.get('fullscreen_mode')}, {v.get('rect')}" for v in views)
                         for rect, views in self.calendars(program))

    def cover(self, calendar, settings):
        """The settings window takes the focus, on the last output: with two,
        over the calendar that is not the primary screen's."""
        until(lambda: self.view(settings) is not None, "the settings window never came into sway's tree")
        last = self.desktop.outputs()[-1]["name"]
        self.desktop.run("swaymsg", f"[pid={settings.pid}] move container to output {last}")
        self.desktop.run("swaymsg", f"[pid={settings.pid}] focus")
        until(lambda: (self.view(settings) or {}).get("focused") and not self.in_front(calendar),
              f"the settings window did not take the focus: calendar {self.describe(calendar)}")


class Mutter:
    """What the accessibility bus says: mutter gives no outside view of its
    windows. mutter activates a window only with a token that carries a
    user's input (its time and serial); headless, there is none, and the
    tokens a start can have here leave the focus where it is."""

    honours_tokens = False

    def __init__(self):
        self.desktop = MutterWaylandDesktop()

    @staticmethod
    def in_front(program):
        return program.active() and program.size() == (WIDTH, HEIGHT)

    @staticmethod
    def describe(program):
        return f"active {program.active()}, size {program.size()}"

    @staticmethod
    def cover(calendar, settings):
        # mutter opens the settings window over the calendar, with the focus.
        until(lambda: settings.active() and not calendar.active(),
              f"the settings window did not come in front: settings active {settings.active()}, "
              f"calendar active {calendar.active()}", timeout=10)


def wait_in_front(session, calendar, what, timeout=ENDS_WITHIN):
    deadline = time.monotonic() + timeout
    while not session.in_front(calendar):
        if time.monotonic() > deadline:
            fail(f"{what}: {session.describe(calendar)}")
        time.sleep(0.1)


def second_start(desktop, program, token):
    env = desktop.env()
    env.pop("XDG_ACTIVATION_TOKEN", None)
    if token:
        env["XDG_ACTIVATION_TOKEN"] = token
    second = subprocess.run([program], env=env, capture_output=True, text=True, timeout=ENDS_WITHIN)
    said = [line for line in second.stderr.splitlines() if line.startswith("zorelan")]
    if second.returncode != 0 or said:
        fail(f"the second start ended with status {second.returncode}: {second.stderr}")


def launcher_token(desktop, tool):
    made = subprocess.run([tool], env=desktop.env(), capture_output=True, text=True, timeout=ENDS_WITHIN)
    if made.returncode != 0 or not made.stdout.strip():
        fail("the compositor gave no activation token")
    return made.stdout.strip()


def check(kind, program, token_tool):
    session = Mutter() if kind == "mutter" else Sway(SWAY_OUTPUTS[kind])
    desktop = session.desktop
    settings = None
    try:
        calendar = Program(desktop, program)
        wait_in_front(session, calendar, "the calendar is not in front", timeout=20)

        # A window takes the focus and goes: the calendar is full screen again.
        settings = Program(desktop, program, "--settings")
        entry, _ = desktop_entry_name()
        if kind != "mutter" and session.app_id(settings) != entry:
            fail(f"the settings window's app id is {session.app_id(settings)!r}, not {entry!r}")
        session.cover(calendar, settings)
        settings.close()
        wait_in_front(session, calendar, "with the window gone the calendar is not back in front")
        print("a window took the focus and went; the calendar is full screen with the focus again")

        for token in (None, launcher_token(desktop, token_tool)):
            settings = Program(desktop, program, "--settings")
            session.cover(calendar, settings)
            second_start(desktop, program, token)
            said = f"a second start {'with a launcher' if token else 'without a'} token"
            if session.honours_tokens:
                wait_in_front(session, calendar, f"{said} did not bring the calendar to the front")
                print(f"{said} brought the calendar to the front, full screen")
            elif calendar.process.poll() is not None:
                fail(f"{said} ended the calendar")
            settings.close()
            settings = None
            wait_in_front(session, calendar, "with the window gone the calendar is not back in front")
        calendar.end()
    finally:
        if settings is not None and settings.process.poll() is None:
            settings.process.kill()
        desktop.close()
    print("PASS")


def as_unprivileged(kind, program, token_tool):
    """Runs the test again as the user nobody, on a session bus of its own,
    from copies of the tests and the programs in its folder."""
    with nobody_folder() as (folder, env):
        tests = copy_into(folder, os.path.dirname(os.path.abspath(__file__)), "tests/e2e", ["golden"])
        copy_into(folder, DESKTOP_ENTRY, os.path.relpath(DESKTOP_ENTRY, ROOT))
        program = os.path.join(copy_into(folder, os.path.dirname(program), "bin", ["zorelan_bench"]),
                               os.path.basename(program))
        token_tool = copy_into(folder, token_tool, os.path.join("tools", os.path.basename(token_tool)))
        return subprocess.run(as_nobody(["dbus-run-session", "--", sys.executable,
                                         os.path.join(tests, os.path.basename(__file__)), kind, program,
                                         token_tool]), env=env, cwd=folder).returncode


def main():
    kind, program, token_tool = sys.argv[1:4]
    tools = ["mutter"] if kind == "mutter" else ["sway", "swaymsg"]
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        print(f"SKIP: {' '.join(missing)} not installed")
        sys.exit(SKIP)
    # sway refuses root.
    if kind != "mutter" and os.geteuid() == 0:
        sys.exit(as_unprivileged(kind, program, token_tool))
    check(kind, program, token_tool)


if __name__ == "__main__":
    main()
