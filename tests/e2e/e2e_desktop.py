#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The calendar on a real desktop, at 1920 by 1080 with a panel or bar: the
window is full screen, covers every point of the output with nothing of the
panel above it, has the keyboard and carries the desktop entry's name (X
class, Wayland app_id), and its layout fills the size it was given (the
corner pictures stand in its corners); PageDown shows the next year (read through the
accessibility bus) and a typed letter closes it. Exits 77 where the desktop
is not installed.

usage: e2e_desktop.py DESKTOP PROGRAM SCREENSHOT.png
Run under dbus-run-session, so that the accessibility bus is our own."""
import os
import shutil
import subprocess
import sys

import pyatspi
from Xlib import X
from Xlib.error import BadDrawable, BadWindow

from desktops import (DESKTOP_ENTRY, DESKTOPS, HEIGHT, ROOT, SKIP, WIDTH, SwayDesktop, as_nobody, copy_into,
                      desktop_entry_name, nobody_folder)
from pinned import PinnedProgram, fail, until
from saverhost import Screen

PINNED = "@2027-03-16 10:00:00"


class X11Checks:
    """The calendar's window on an X desktop, from the X server's side."""

    def __init__(self, run):
        self.run = run
        self.screen = Screen(run.x)
        self.fullscreen = self.screen.display.intern_atom("_NET_WM_STATE_FULLSCREEN")
        self.state = self.screen.display.intern_atom("_NET_WM_STATE")

    def window(self):
        found = self.run.x.run("xdotool", "search", "--onlyvisible", "--pid", str(self.run.pid)).stdout.split()
        return self.screen.display.create_resource_object("window", int(found[0])) if len(found) == 1 else None

    def top_level(self, window):
        """The root's child that holds WINDOW: its frame, or itself."""
        while True:
            parent = window.query_tree().parent
            if parent.id == self.screen.root.id:
                return window
            window = parent

    def problems(self):
        """What keeps the window from being full screen, or nothing. The
        window manager may destroy a window (a splash, a frame it replaces,
        a panel's popup) between the listing and the question: that is one
        more reason to look again, not a failure."""
        try:
            return self.look()
        except (BadWindow, BadDrawable) as error:
            return f"a window vanished while it was looked at ({type(error).__name__})"

    def look(self):
        window = self.window()
        if window is None:
            return "no single window shows"
        origin = window.translate_coords(self.screen.root, 0, 0)
        geometry = window.get_geometry()
        rect = (-origin.x, -origin.y, geometry.width, geometry.height)
        if rect != (0, 0, WIDTH, HEIGHT):
            return f"the window is at {rect}"
        state = window.get_full_property(self.state, X.AnyPropertyType)
        if not state or self.fullscreen not in state.value:
            return "the window has no _NET_WM_STATE_FULLSCREEN"
        # Bottom to top: every window shown above ours must be off the screen.
        stack = self.screen.root.query_tree().children
        ours = [w.id for w in stack].index(self.top_level(window).id)
        panels = {self.top_level(self.screen.display.create_resource_object("window", int(p))).id
                  for p in self.run.x.panels()}
        shown = [w for w in stack if w.get_attributes().map_state == X.IsViewable]
        if not panels & {w.id for w in shown}:
            return "the panel is gone"
        for above in stack[ours + 1:]:
            attributes = above.get_attributes()
            if attributes.map_state != X.IsViewable or attributes.win_class != X.InputOutput:
                continue
            g = above.get_geometry()
            if g.x < WIDTH and g.y < HEIGHT and g.x + g.width > 0 and g.y + g.height > 0:
                return f"a window is above it: {above.get_wm_class()} at {(g.x, g.y, g.width, g.height)}"
        if self.run.x.run("xdotool", "getwindowfocus").stdout.strip() != str(window.id):
            return "the window does not have the keyboard"
        return None

    def name(self):
        return self.window().get_wm_class()[1]

    def key(self, key):
        self.run.x.run("xdotool", "key", key)

    def close(self):
        self.screen.close()


class SwayChecks:
    """The calendar's views in sway's tree: one on each output."""

    def __init__(self, run):
        self.run = run
        self.desktop = run.x

    def problems(self):
        focused = False
        for output in self.desktop.outputs():
            views = self.desktop.views_of(self.run.pid, output)
            if len(views) != 1:
                return f"{len(views)} views on {output['name']}"
            view = views[0]
            if view.get("shell") != "xdg_shell":
                return f"the view runs through {view.get('shell')}, not natively on Wayland"
            if view.get("fullscreen_mode") != 1 or view["rect"] != output["rect"]:
                return (f"fullscreen_mode {view.get('fullscreen_mode')}, {view['rect']} on {output['name']} "
                        f"of {output['rect']}")
            focused = focused or view.get("focused")
        return None if focused else "no view has the keyboard"

    def name(self):
        names = {view.get("app_id") for view in self.desktop.views_of(self.run.pid, self.desktop.tree())}
        return names.pop() if len(names) == 1 else names

    def key(self, key):
        # The delay lets the compositor send the virtual keyboard's keymap
        # before the key.
        named = ["-k", key] if len(key) > 1 else [key]
        self.desktop.run("wtype", "-s", "300", *named)

    def close(self):
        pass


def corner_pictures(run):
    """The window's size, and where the music picture begins and the ship ends
    in it."""
    window = run.window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    pictures = {c.name: c.queryComponent().getExtents(pyatspi.WINDOW_COORDS) for c in run.controls()
                if c.getRole() == pyatspi.ROLE_IMAGE}
    music, ship = pictures["Включить музыку!"], pictures["Отбуксируй меня на глубоководье!"]
    return (window.width, window.height), (music.x, music.y), (ship.x + ship.width, ship.y + ship.height)


def shown_years(run):
    """What the shown-year label of each calendar window says."""
    return [control.name for window in run.app for control in window
            if control.description.startswith("PageUp, PageDown")]


def check(desktop_name, program, screenshot):
    desktop = DESKTOPS[desktop_name]
    try:
        server = desktop["start"]()
    except RuntimeError as error:
        fail(f"{desktop_name}: {error}")
    with PinnedProgram(program, PINNED, WIDTH, HEIGHT, server=server) as run:
        checks = SwayChecks(run) if isinstance(server, SwayDesktop) else X11Checks(run)
        try:
            until(lambda: checks.problems() is None, f"{desktop_name}: not full screen: {checks.problems()}",
                  timeout=20)
            entry, wm_class = desktop_entry_name()
            if wm_class != entry or checks.name() != entry:
                fail(f"the window is named {checks.name()!r}, the desktop entry {entry!r} "
                     f"(StartupWMClass {wm_class!r})")
            # The layout follows the size the desktop gave.
            size, music, ship = corner_pictures(run)
            if music != (0, 0) or ship != size:
                fail(f"in a window of {size} the music picture begins at {music} and the ship ends at {ship}")
            server.screenshot(screenshot)

            checks.key("Next")
            until(lambda: "2028 год" in shown_years(run), f"PageDown showed {shown_years(run)}, not 2028")
            checks.key("q")
            run.wait_closed("a typed letter")
        finally:
            checks.close()
    print("PASS")


def as_unprivileged(desktop_name, program, screenshot):
    """Runs the test again as the user nobody, on a session bus of its own,
    from copies of the tests and the program in its folder, and brings the
    screenshot out."""
    with nobody_folder() as (folder, env):
        shot = os.path.join(folder, "screenshot.png")
        tests = copy_into(folder, os.path.dirname(os.path.abspath(__file__)), "tests/e2e", ["golden"])
        copy_into(folder, DESKTOP_ENTRY, os.path.relpath(DESKTOP_ENTRY, ROOT))
        program = os.path.join(copy_into(folder, os.path.dirname(program), "bin", ["zorelan_bench"]),
                               os.path.basename(program))
        code = subprocess.run(as_nobody(["dbus-run-session", "--", sys.executable,
                                         os.path.join(tests, os.path.basename(__file__)), desktop_name, program,
                                         shot]), env=env, cwd=folder).returncode
        if os.path.exists(shot):
            shutil.copyfile(shot, screenshot)
        return code


def main():
    desktop_name, program, screenshot = sys.argv[1:4]
    desktop = DESKTOPS[desktop_name]
    missing = [tool for tool in desktop["tools"] if not shutil.which(tool)]
    if missing:
        print(f"SKIP: {' '.join(missing)} not installed")
        sys.exit(SKIP)
    if desktop.get("unprivileged") and os.geteuid() == 0:
        sys.exit(as_unprivileged(desktop_name, program, screenshot))
    check(desktop_name, program, screenshot)


if __name__ == "__main__":
    main()
