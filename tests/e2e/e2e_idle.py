#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The idle calendar on a desktop of its own: `zorelan --idle 0.1` shows the
calendar full screen after 6 s without input; a key or a pointer motion
closes it within a second and the watcher waits on; the next idle period
brings it again; nothing shows while a calendar is open or while something
holds idling off; a second watcher says so and ends with 0; SIGTERM ends the
watcher and its calendar with 0. Skipped (77) where the desktop is not
installed.

usage: e2e_idle.py DESKTOP PROGRAM [INHIBITOR]
  INHIBITOR: the window that holds a Wayland idle inhibitor (for sway)
  DESKTOP: x11 (openbox on a bare X server), sway (headless, as the user
           nobody), mutter (headless, on the session bus of dbus-run-session)"""
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import time

from desktops import MutterWaylandDesktop, SwayDesktop, as_nobody, copy_into, nobody_folder
from startup import fail
from xsession import XServer

SKIP = 77
MINUTES = "0.1"
IDLE_SECONDS = 6
# The calendar shows within an ordinary start of the idle time's end, on a
# loaded machine too; it closes within a second of the user's return.
SHOWS_WITHIN = IDLE_SECONDS + 15
CLOSES_WITHIN = 1.0
# Longer than an idle period: what keeps the calendar away has had its chance.
KEPT_AWAY_FOR = IDLE_SECONDS + 2


def wait_for(condition, timeout, step=0.02):
    """CONDITION's first true value within TIMEOUT seconds, else None."""
    deadline = time.monotonic() + timeout
    while True:
        found = condition()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(step)


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as listed:
            return [int(child) for child in listed.read().split()]
    except FileNotFoundError:
        return []


def ended(pid):
    """Whether process PID has ended (a zombie waiting for its parent has)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


class X11Session:
    """openbox on a bare X server: input comes through XTEST, as xdotool
    sends it; a player keeps idling off by resetting the screen saver."""
    tools = ["Xvfb", "openbox", "xdotool", "xprop", "xset"]
    unprivileged = False

    source = "XSync IDLETIME"

    def __init__(self, program, inhibitor):
        self.x = XServer(1280, 1024)
        self.manager = subprocess.Popen(["openbox"], env=self.x.env(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        if not wait_for(lambda: "window id" in self.x.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout, 20):
            self.close()
            fail("openbox did not start")

    def env(self):
        return self.x.env()

    def full_screen(self, pid):
        """Whether a window of process PID covers the screen, full screen."""
        for window in self.x.run("xdotool", "search", "--onlyvisible", "--pid", str(pid)).stdout.split():
            geometry = self.x.run("xdotool", "getwindowgeometry", "--shell", window).stdout
            size = dict(line.split("=", 1) for line in geometry.split())
            state = self.x.run("xprop", "-id", window, "_NET_WM_STATE").stdout
            if (int(size.get("WIDTH", 0)), int(size.get("HEIGHT", 0))) == (self.x.width, self.x.height) \
                    and "_NET_WM_STATE_FULLSCREEN" in state:
                return True
        return False

    def move_pointer(self):
        self.x.run("xdotool", "mousemove_relative", "--", "12", "9")

    def press_key(self):
        # A key the calendar itself does not close on: the watcher closes it.
        self.x.run("xdotool", "key", "F5")

    @contextlib.contextmanager
    def idling_held_off(self):
        """A player that resets the screen saver every 2 s, as video players
        do (every 10 to 30 s) while they play."""
        player = subprocess.Popen(["sh", "-c", "while xset s reset; do sleep 2; done"], env=self.env(),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            yield
        finally:
            os.killpg(player.pid, signal.SIGTERM)
            player.wait()

    def close(self):
        self.manager.terminate()
        self.manager.wait(timeout=10)
        self.x.close()


class SwaySession:
    """sway on a headless output, as the user nobody: keys come through the
    virtual keyboard (wtype), pointer motions through sway's seat command;
    idling is held off by a window with zwp_idle_inhibit_manager_v1's
    inhibitor."""
    tools = ["sway", "swaymsg", "wtype"]
    unprivileged = True

    def __init__(self, program, inhibitor):
        self.inhibitor = inhibitor
        self.desktop = SwayDesktop([(1280, 1024)])
        # sway 1.8 and later offer ext-idle-notify-v1; 1.7 only the older one.
        version = re.search(r"(\d+)\.(\d+)", self.desktop.run("sway", "--version").stdout)
        newer = version and (int(version[1]), int(version[2])) >= (1, 8)
        self.source = "ext-idle-notify-v1" if newer else "org_kde_kwin_idle"

    def env(self):
        return self.desktop.env()

    def full_screen(self, pid):
        output = self.desktop.outputs()[0]["rect"]
        return any(view.get("fullscreen_mode") == 1 and view["rect"]["width"] == output["width"]
                   and view["rect"]["height"] == output["height"]
                   for view in SwayDesktop.views_of(pid, self.desktop.tree()))

    def move_pointer(self):
        self.desktop.run("swaymsg", "seat", "-", "cursor", "move", "12", "9")

    def press_key(self):
        self.desktop.run("wtype", "-k", "F5")

    @contextlib.contextmanager
    def idling_held_off(self):
        """A window that holds the protocol's idle inhibitor while it shows,
        as a video player does."""
        window = subprocess.Popen([self.inhibitor], env=self.env(), stdout=subprocess.PIPE, text=True)
        try:
            if window.stdout.readline().strip() != "held":
                fail("the inhibiting window did not show")
            if not wait_for(lambda: SwayDesktop.views_of(window.pid, self.desktop.tree()), 10, step=0.1):
                fail("sway shows no inhibiting window")
            yield
        finally:
            window.terminate()
            window.wait(timeout=10)

    def close(self):
        self.desktop.close()


IDLE_MONITOR = ["--dest", "org.gnome.Mutter.IdleMonitor", "--object-path", "/org/gnome/Mutter/IdleMonitor/Core"]


class MutterSession:
    """mutter --wayland --headless on the test's session bus, where it keeps
    its IdleMonitor. Headless mutter takes no input: the user's return is
    told as GNOME Shell tells it, by resetting the idle time. A session
    manager of the test's holds an inhibitor; the session locks by the screen
    saver's ActiveChanged. The calendar is seen on the accessibility bus."""
    tools = ["mutter", "gdbus"]
    unprivileged = False
    source = "org.gnome.Mutter.IdleMonitor"

    def __init__(self, program, inhibitor):
        # mutter resets the idle time on request only with this set.
        os.environ["MUTTER_DEBUG_RESET_IDLETIME"] = "1"
        self.desktop = MutterWaylandDesktop(1280, 1024)
        if not wait_for(lambda: self.gdbus("call", *IDLE_MONITOR, "--method",
                                           "org.gnome.Mutter.IdleMonitor.GetIdletime").returncode == 0, 20):
            self.close()
            fail("mutter keeps no IdleMonitor on the session bus")

    def env(self):
        return self.desktop.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")

    def gdbus(self, *arguments):
        return subprocess.run(["gdbus", *arguments[:1], "--session", *arguments[1:]], env=self.env(),
                              capture_output=True, text=True, timeout=10)

    def full_screen(self, pid):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is None or app.get_process_id() != pid:
                    continue
                for window in app:
                    extents = window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
                    if (extents.width, extents.height) == (self.desktop.width, self.desktop.height):
                        return True
            except Exception:
                pass
        return False

    def move_pointer(self):
        self.gdbus("call", *IDLE_MONITOR, "--method", "org.gnome.Mutter.IdleMonitor.ResetIdletime")

    press_key = move_pointer

    @contextlib.contextmanager
    def idling_held_off(self):
        manager = subprocess.Popen([sys.executable, os.path.abspath(__file__), "session-manager"], env=self.env(),
                                   stdout=subprocess.PIPE, text=True)
        try:
            if manager.stdout.readline().strip() != "held":
                fail("the test's session manager did not start")
            yield
        finally:
            manager.terminate()
            manager.wait(timeout=10)

    def extra_checks(self, watcher):
        # Released while the session is still idle, the inhibitor lets the
        # calendar come at once.
        with self.idling_held_off():
            watcher.stays_away("while the session manager holds an inhibitor")
        calendar = watcher.wait_shown("the inhibitor released", within=5)
        # The lock closes it.
        screen_saver = ["emit", "--object-path", "/org/gnome/ScreenSaver", "--signal",
                        "org.gnome.ScreenSaver.ActiveChanged"]
        self.gdbus(*screen_saver, "true")
        watcher.wait_closed(calendar, "the session's lock")
        self.gdbus(*screen_saver, "false")
        self.move_pointer()

    def close(self):
        self.desktop.close()


def session_manager():
    """A session manager that holds an idle inhibitor until SIGTERM, then
    releases it, says so and ends."""
    import dbus
    import dbus.service
    from dbus.mainloop.glib import DBusGMainLoop
    from gi.repository import GLib

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    held = [True]

    class Manager(dbus.service.Object):
        @dbus.service.method("org.gnome.SessionManager", in_signature="u", out_signature="b")
        def IsInhibited(self, flags):
            return bool(flags & 8) and held[0]

        # GLib programs of the session register with it.
        @dbus.service.method("org.gnome.SessionManager", in_signature="ss", out_signature="o")
        def RegisterClient(self, application, startup_id):
            return "/org/gnome/SessionManager/Client1"

        @dbus.service.signal("org.gnome.SessionManager", signature="o")
        def InhibitorRemoved(self, inhibitor):
            pass

    name = dbus.service.BusName("org.gnome.SessionManager", bus)
    manager = Manager(bus, "/org/gnome/SessionManager")
    loop = GLib.MainLoop()

    def release():
        held[0] = False
        manager.InhibitorRemoved("/org/gnome/SessionManager/Inhibitor1")
        GLib.timeout_add(300, loop.quit)
        return False

    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, release)
    print("held", flush=True)
    loop.run()
    del name


SESSIONS = {"x11": X11Session, "sway": SwaySession, "mutter": MutterSession}


class Watcher:
    def __init__(self, session, program):
        self.session = session
        self.process = subprocess.Popen([program, "--idle", MINUTES], cwd=os.path.dirname(program),
                                        env=session.env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        text=True)

    def calendar(self):
        found = [child for child in children(self.process.pid) if not ended(child)]
        return found[0] if found else None

    def alive(self):
        return self.process.poll() is None

    def wait_shown(self, what, within=SHOWS_WITHIN):
        """The calendar's process, once its window covers the screen."""
        started = time.monotonic()
        shown = wait_for(lambda: self.calendar() and self.session.full_screen(self.calendar()) and self.calendar(),
                         within, step=0.1)
        if not shown:
            fail(f"{what}: no full-screen calendar within {within} s ({self.said()})")
        print(f"{what}: the calendar shows after {time.monotonic() - started:.1f} s")
        return shown

    def wait_closed(self, calendar, what):
        sent = time.monotonic()
        if not wait_for(lambda: ended(calendar), CLOSES_WITHIN):
            fail(f"{what} did not close the calendar within {CLOSES_WITHIN} s")
        print(f"{what}: closed after {(time.monotonic() - sent) * 1000:.0f} ms")
        if not self.alive():
            fail(f"the watcher ended after {what}: {self.said()}")

    def stays_away(self, what):
        if wait_for(lambda: self.calendar(), KEPT_AWAY_FOR, step=0.1):
            fail(f"a calendar showed {what}")
        if not self.alive():
            fail(f"the watcher ended {what}: {self.said()}")

    def said(self):
        if self.alive():
            return "the watcher runs"
        return f"the watcher ended with {self.process.returncode}: {self.process.stderr.read().strip()}"

    def stop(self):
        if self.alive():
            self.process.kill()
            self.process.wait()


def check(session, program):
    watcher = Watcher(session, program)
    try:
        lock = os.path.join(session.env()["XDG_RUNTIME_DIR"], "zorelan-idle.lock")
        if not wait_for(lambda: os.path.exists(lock), 10):
            fail(f"the watcher took no lock ({watcher.said()})")
        second = subprocess.run([program, "--idle", MINUTES], env=session.env(), capture_output=True, text=True,
                                timeout=10)
        if second.returncode != 0 or "уже ждёт" not in second.stderr:
            fail(f"a second watcher ended with {second.returncode}, saying {second.stderr!r}")

        calendar = watcher.wait_shown("no input")
        session.move_pointer()
        watcher.wait_closed(calendar, "a pointer motion")

        calendar = watcher.wait_shown("another idle period")
        session.press_key()
        watcher.wait_closed(calendar, "a key")

        if hasattr(session, "extra_checks"):
            session.extra_checks(watcher)
        else:
            with session.idling_held_off():
                watcher.stays_away("while idling is held off")

        by_hand = subprocess.Popen([program], cwd=os.path.dirname(program), env=session.env(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            watcher.stays_away("over a calendar started by hand")
        finally:
            by_hand.terminate()
            by_hand.wait(timeout=10)
        # That idle period passed with a calendar open; the next one counts.
        session.move_pointer()

        calendar = watcher.wait_shown("after the calendar by hand closed")
        watcher.process.send_signal(signal.SIGTERM)
        try:
            code = watcher.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            fail("SIGTERM did not end the watcher within 5 s")
        if code != 0:
            fail(f"SIGTERM ended the watcher with {code}: {watcher.process.stderr.read()}")
        if not wait_for(lambda: ended(calendar), 5):
            fail("the calendar outlived its watcher")
        said = watcher.process.stderr.read()
        if session.source not in said:
            fail(f"the watcher did not wait on {session.source}: {said!r}")
        print(said.strip())
    finally:
        watcher.stop()


def as_unprivileged(desktop, program, inhibitor):
    """Runs the test again as the user nobody, from copies of the tests, the
    program in its folder and the inhibiting window."""
    with nobody_folder() as (folder, env):
        tests = copy_into(folder, os.path.dirname(os.path.abspath(__file__)), "tests/e2e", ["golden"])
        program = os.path.join(copy_into(folder, os.path.dirname(program), "bin", ["zorelan_bench"]),
                               os.path.basename(program))
        inhibitor = copy_into(folder, inhibitor, "idle_inhibitor")
        return subprocess.run(as_nobody(["dbus-run-session", "--", sys.executable,
                                         os.path.join(tests, os.path.basename(__file__)), desktop, program,
                                         inhibitor]),
                              env=env, cwd=folder).returncode


def main():
    if sys.argv[1] == "session-manager":
        session_manager()
        return
    desktop, program = sys.argv[1:3]
    inhibitor = sys.argv[3] if len(sys.argv) > 3 else None
    session_type = SESSIONS[desktop]
    missing = [tool for tool in session_type.tools if not shutil.which(tool)]
    if missing:
        print(f"SKIP: {' '.join(missing)} not installed")
        sys.exit(SKIP)
    if session_type.unprivileged and os.geteuid() == 0:
        sys.exit(as_unprivileged(desktop, program, inhibitor))
    if desktop == "mutter":
        global pyatspi
        import pyatspi
    session = session_type(program, inhibitor)
    try:
        check(session, program)
    finally:
        session.close()
    print("PASS")


if __name__ == "__main__":
    main()
