# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in screen-saver host for the end-to-end tests: X windows of its
own, made with python-xlib, into which the real program is started as
XScreenSaver, xsecurelock and the settings previews start their savers. A
window drawn into a host's window is no top-level window of the program's, so
the accessibility bus does not list it: the checks read the X server."""
import os
import signal
import subprocess
import time
import uuid

from Xlib import X, display as xdisplay

from pinned import faked_time, fail, until
from xsession import XServer

# A day without a feast, and the clock standing still (no "@"): nothing on the
# screen changes once it is drawn. Timers run on the monotonic clock, which
# keeps going.
PINNED = "2025-03-05 10:00:00"
# The fill is done and the pictures are decoded well within this.
SETTLE_SECONDS = 2.0


def pinned_env(server, tag, **extra):
    """The program's environment on SERVER on the pinned date, marked with
    TAG. The library is preloaded rather than run through faketime, so that the
    process started is the program itself and takes the signals. The session
    bus names a socket that is not there: without one, D-Bus would start a bus
    of its own for the program, which outlives it."""
    return server.env(**faked_time(PINNED), ZORELAN_E2E_TAG=tag,
                      DBUS_SESSION_BUS_ADDRESS=f"unix:path={server.runtime}/no-bus", **extra)


class Screen:
    """A connection to one screen of an X server, for looking at its windows
    and pixels."""

    def __init__(self, server, number=0):
        self.display = xdisplay.Display(server.display)
        self.root = self.display.screen(number).root
        self.pid_atom = self.display.intern_atom("_NET_WM_PID")

    def describe(self, window):
        """(window, viewable, x, y, width, height, _NET_WM_PID)."""
        geometry = window.get_geometry()
        viewable = window.get_attributes().map_state == X.IsViewable
        pid = window.get_full_property(self.pid_atom, X.AnyPropertyType)
        return window, viewable, geometry.x, geometry.y, geometry.width, geometry.height, pid.value[0] if pid else None

    def viewable_top_levels(self):
        return [w for w in self.root.query_tree().children if w.get_attributes().map_state == X.IsViewable]

    def windows_of(self, pid):
        """The viewable top-level windows of process PID, described."""
        return [d for d in map(self.describe, self.viewable_top_levels()) if d[6] == pid]

    def pixels(self, x, y, width, height):
        """The screen's pixels in that rectangle, four bytes each."""
        return self.root.get_image(x, y, width, height, X.ZPixmap, 0xffffffff).data

    def close(self):
        self.display.close()


class HostWindow(Screen):
    """A top-level X window of WIDTH by HEIGHT at X, Y, as a host makes one."""

    def __init__(self, server, x, y, width, height):
        super().__init__(server)
        screen = self.display.screen()
        self.window = self.root.create_window(x, y, width, height, 0, screen.root_depth, X.InputOutput,
                                              X.CopyFromParent, background_pixel=screen.black_pixel,
                                              override_redirect=True)
        self.window.map()
        self.display.sync()

    @property
    def id(self):
        return self.window.id

    def rect(self):
        """Position on the screen and size."""
        geometry = self.window.get_geometry()
        origin = self.window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, geometry.width, geometry.height

    def resize(self, width, height):
        self.window.configure(width=width, height=height)
        self.display.sync()

    def children(self):
        return [self.describe(child) for child in self.window.query_tree().children]

    def picture(self):
        return self.pixels(*self.rect())

    def close(self):
        """Destroys the window, as a host does when it is done; once."""
        if self.window is not None:
            self.window.destroy()
            self.window = None
            super().close()


class Program:
    """The program started on the pinned date from CWD, its own folder unless
    given; as a saver into HOST's window through XSCREENSAVER_WINDOW, or as
    ARGS say; EXTRA_ENV adds to its environment."""

    def __init__(self, server, program, host=None, args=(), cwd=None, **extra_env):
        self.tag = uuid.uuid4().hex  # marks every process it may leave
        env = pinned_env(server, self.tag, **extra_env)
        if host is not None:
            env["XSCREENSAVER_WINDOW"] = hex(host.id)
        self.process = subprocess.Popen([program, *args], cwd=cwd or os.path.dirname(program), env=env)

    def terminate(self, within=1.0):
        """SIGTERM must end it at once, with status 0, leaving no process."""
        start = time.monotonic()
        self.process.send_signal(signal.SIGTERM)
        self.wait_ended("SIGTERM")
        elapsed = time.monotonic() - start
        if elapsed > within:
            fail(f"the program took {elapsed:.2f} s to end after SIGTERM")

    def wait_ended(self, what):
        """The program must end after WHAT, with status 0, leaving no process."""
        try:
            code = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail(f"{what} did not end the program")
        if code != 0:
            fail(f"the program ended with {code} after {what}")
        left = processes_tagged(self.tag)
        if left:
            fail(f"processes left behind after {what}: {left}")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def processes_tagged(tag):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if f"ZORELAN_E2E_TAG={tag}".encode() in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass
    return found


def wait_drawn_into(host, saver, what):
    """The calendar's window covers HOST's window, at its size, as its only
    child, and has settled."""
    def covers():
        children = host.children()
        return len(children) == 1 and children[0][1] and children[0][4:6] == host.rect()[2:]
    until(covers, f"{what}: the calendar's window never covered the host's", timeout=20)
    _, _, x, y, _, _, pid = host.children()[0]
    if (x, y) != (0, 0):
        fail(f"{what}: the calendar's window stands at {x}, {y} in the host's")
    if pid != saver.process.pid:
        fail(f"{what}: the host's child belongs to process {pid}, not {saver.process.pid}")
    time.sleep(SETTLE_SECONDS)


def reference_picture(program, width, height):
    """What the program shows, on the pinned date, as the ordinary window on a
    screen of WIDTH by HEIGHT."""
    server = XServer(width, height)
    screen = Screen(server)
    reference = Program(server, program)
    try:
        until(lambda: screen.windows_of(reference.process.pid), f"the reference window of {width}x{height} never showed",
              timeout=20)
        time.sleep(SETTLE_SECONDS)
        return screen.pixels(0, 0, width, height)
    finally:
        reference.kill()
        screen.close()
        server.close()


# The share of the pixels that may differ from the reference.
TOLERANCE = 0.002


def differing_share(a, b):
    """The share of pixels that differ visibly between two pictures of one size."""
    if len(a) != len(b):
        fail(f"pictures of different sizes: {len(a)} and {len(b)} bytes")
    differing = sum(1 for i in range(0, len(a), 4)
                    if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > 48)
    return differing / (len(a) / 4)


def check_like_a_window_of_its_size(shown, width, height, program, what):
    """SHOWN, the pixels of WIDTH by HEIGHT on the screen, are what a calendar
    window of that size shows: all of it drawn, in the scaled layout of that
    size, with the same pictures and names. On the pinned date the two are
    alike to the pixel; the tolerance is far below what a fault costs (the
    design picture in place of Data/velmar.jpg differs in 0.7% of the
    pixels)."""
    share = differing_share(shown, reference_picture(program, width, height))
    print(f"{what}: {share:.4f} of the pixels differ from a {width}x{height} window")
    if share > TOLERANCE:
        fail(f"{what}: {share:.1%} of the pixels differ from a calendar window of {width}x{height}")
