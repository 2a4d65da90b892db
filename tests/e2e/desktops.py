# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktops people use, each started on a display or runtime folder of
its own, for the end-to-end tests and the benchmark: an X window manager with
a panel on a bare X server, or a Wayland compositor with its bar on a headless
output. Their settings go to a home folder of their own, removed with them."""
import contextlib
import json
import os
import pwd
import re
import shutil
import subprocess
import tempfile
import time

from xsession import XServer

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# The desktop entry of the program, whose name its windows carry.
DESKTOP_ENTRY = os.path.join(ROOT, "packaging", "ru.zorelan.Zorelan.desktop")
SKIP = 77
WIDTH, HEIGHT = 1920, 1080


def desktop_entry_name():
    """The entry's file name without ".desktop", and its StartupWMClass."""
    with open(DESKTOP_ENTRY, encoding="utf-8") as entry:
        wm_class = next((line.split("=", 1)[1].strip() for line in entry if line.startswith("StartupWMClass=")), None)
    return os.path.basename(DESKTOP_ENTRY)[:-len(".desktop")], wm_class


def wait_for(condition, what, timeout=20):
    deadline = time.monotonic() + timeout
    while True:
        found = condition()
        if found:
            return found
        if time.monotonic() > deadline:
            raise RuntimeError(what)
        time.sleep(0.05)


def start(command, env, log_folder):
    name = os.path.basename(command[0])
    with open(os.path.join(log_folder, f"{name}.log"), "w") as log:
        return subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)


def stop(processes):
    """Ends every process started, each with its own children."""
    for process in reversed(processes):
        if process.poll() is None:
            os.killpg(process.pid, 15)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, 9)
                process.wait()


def logs(folder):
    """The ends of the logs of the processes started into FOLDER."""
    return "".join(open(os.path.join(folder, name), errors="replace").read()[-2000:]
                   for name in sorted(os.listdir(folder)) if name.endswith(".log"))


@contextlib.contextmanager
def starting(desktop):
    """Around the start of DESKTOP's processes: if it fails, everything
    started ends, and a desktop that did not come up says what its logs say."""
    try:
        yield
    except RuntimeError as error:
        said = logs(desktop.runtime)
        desktop.close()
        raise RuntimeError(f"{error}\n{said}") from None
    except BaseException:
        desktop.close()
        raise


def panel_command(panel, folder):
    """PANEL as a desktop's own panel stands: tint2's shipped settings keep it
    above every window (panel_layer = top), which mutter 48 honours over a
    full-screen window too; a desktop's panel is a dock in its usual layer."""
    if panel[0] != "tint2":
        return panel
    config = os.path.join(folder, "tint2rc")
    with open("/etc/xdg/tint2/tint2rc") as shipped, open(config, "w") as out:
        out.write(re.sub(r"(?m)^panel_layer = .*$", "panel_layer = normal", shipped.read()))
    return [*panel, "-c", config]


class X11Desktop(XServer):
    """MANAGER and PANEL (command lists) on a bare X server of WIDTH by HEIGHT;
    ready once the manager has announced itself and the panel's window shows.
    PANEL_NAME is the panel window's WM_CLASS instance."""

    def __init__(self, manager, panel, panel_name, width=1920, height=1080):
        super().__init__(width, height)
        self.processes = []
        self.panel_name = panel_name
        self.home = os.path.join(self.runtime, "home")
        os.mkdir(self.home)
        with starting(self):
            self.processes.append(start(manager, self.env(), self.runtime))
            wait_for(lambda: "window id #" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout,
                     f"{manager[0]} did not start")
            self.processes.append(start(panel_command(panel, self.runtime), self.env(), self.runtime))
            shown = wait_for(self.panels, f"{panel[0]} showed no panel")
            # The manager has announced itself before it manages windows: a
            # window mapped sooner is taken over later, and not activated.
            wait_for(lambda: all(f"{int(p):#x}" in self.run("xprop", "-root", "_NET_CLIENT_LIST").stdout
                                 for p in shown), f"{manager[0]} does not manage the panel")

    def panels(self):
        """The panel's windows as they are now. A panel may replace its window
        while it runs: tint2 makes a new one whenever a compositor comes or
        goes, as kwin's does when a window goes full screen."""
        return self.run("xdotool", "search", "--onlyvisible", "--classname", f"^{self.panel_name}$").stdout.split()

    def env(self, **extra):
        return super().env(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                           XDG_CACHE_HOME=os.path.join(self.home, ".cache"), **extra)

    def close(self):
        stop(self.processes)
        super().close()


SWAY_BAR = """\
bar {
    position top
}
"""


class SwayDesktop:
    """sway with its bar on headless outputs of the SIZES given, as (width,
    height) pairs side by side, in a runtime folder of its own, with the lines
    of sway's configuration SETTINGS after ours. sway refuses to run as root:
    the caller runs as another user."""

    def __init__(self, sizes, settings=""):
        self.width, self.height = sizes[0]
        self.runtime = tempfile.mkdtemp(prefix="zorelan-sway-")
        os.chmod(self.runtime, 0o700)
        self.home = self.runtime
        self.processes = []
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as out:
            left = 0
            for number, (width, height) in enumerate(sizes, 1):
                out.write(f"output HEADLESS-{number} resolution {width}x{height} position {left} 0\n")
                left += width
            out.write(SWAY_BAR)
            out.write(settings)
        with starting(self):
            base = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.home, WLR_BACKENDS="headless",
                        WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                        WLR_HEADLESS_OUTPUTS=str(len(sizes)))
            for name in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK"):
                base.pop(name, None)
            self.processes.append(start(["sway", "-c", config], base, self.runtime))
            sockets = wait_for(lambda: [n for n in os.listdir(self.runtime)
                                        if n.startswith("wayland-") and not n.endswith(".lock")], "sway did not start")
            self.wayland_display = sockets[0]
            self.swaysock = wait_for(lambda: [os.path.join(self.runtime, n) for n in os.listdir(self.runtime)
                                              if n.startswith("sway-ipc.")], "sway made no IPC socket")[0]
            wait_for(lambda: len(self.outputs()) == len(sizes), "sway's outputs never came")
            wait_for(self.bar_shows, "swaybar never showed")

    def env(self, **extra):
        # The user's own settings and files stay out, as on the X server.
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.home, WAYLAND_DISPLAY=self.wayland_display,
                   SWAYSOCK=self.swaysock, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"), LC_ALL="ru_RU.UTF-8",
                   LANG="ru_RU.UTF-8", TZ="UTC", SDL_AUDIODRIVER="dummy")
        for name in ("DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        env.update(extra)
        return env

    def run(self, *command):
        return subprocess.run(list(command), env=self.env(), capture_output=True, text=True, timeout=30)

    def tree(self):
        return json.loads(self.run("swaymsg", "-t", "get_tree").stdout or "{}") or {"nodes": []}

    def bar_shows(self):
        """Whether the bar has taken its strip: the output's workspaces then
        start below it."""
        return any(w["rect"]["y"] > 0 for o in self.tree()["nodes"] if o["name"] != "__i3" for w in o["nodes"])

    def outputs(self):
        """Each output's tree, with its rectangle as sway has it."""
        return [o for o in self.tree()["nodes"] if o["name"] != "__i3"]

    @staticmethod
    def views_of(pid, tree):
        """The windows (views) of process PID in TREE."""
        found = []

        def walk(node):
            if node.get("pid") == pid:
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(tree)
        return found

    def screenshot(self, path):
        subprocess.run(["grim", path], env=self.env(), check=True, timeout=30)

    def close(self):
        stop(self.processes)
        shutil.rmtree(self.runtime, ignore_errors=True)


class MutterWaylandDesktop:
    """mutter as a Wayland compositor on a headless virtual monitor of WIDTH by
    HEIGHT, in a runtime folder of its own, on the caller's session bus (mutter
    wants one)."""

    def __init__(self, width=WIDTH, height=HEIGHT):
        self.width, self.height = width, height
        self.runtime = tempfile.mkdtemp(prefix="zorelan-mutter-")
        os.chmod(self.runtime, 0o700)
        self.home = self.runtime
        self.processes = []
        with starting(self):
            base = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.home)
            for name in ("DISPLAY", "WAYLAND_DISPLAY"):
                base.pop(name, None)
            self.processes.append(start(["mutter", "--wayland", "--headless", "--no-x11", "--sm-disable",
                                         "--virtual-monitor", f"{width}x{height}"], base, self.runtime))
            self.wayland_display = wait_for(lambda: [n for n in os.listdir(self.runtime)
                                                     if n.startswith("wayland-") and not n.endswith(".lock")],
                                            "mutter did not start")[0]

    def env(self, **extra):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.home, WAYLAND_DISPLAY=self.wayland_display,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"), LC_ALL="ru_RU.UTF-8",
                   LANG="ru_RU.UTF-8", TZ="UTC", SDL_AUDIODRIVER="dummy")
        for name in ("DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        env.update(extra)
        return env

    def close(self):
        stop(self.processes)
        shutil.rmtree(self.runtime, ignore_errors=True)


def x11(manager, panel, panel_name):
    return {"tools": [manager[0], panel[0]], "start": lambda: X11Desktop(manager, panel, panel_name, WIDTH, HEIGHT)}


def sway(sizes):
    # sway refuses root: the caller runs it as another user.
    return {"tools": ["sway", "swaybar", "swaymsg", "wtype", "grim"], "start": lambda: SwayDesktop(sizes),
            "unprivileged": True}


# Each desktop: the commands it needs, how to start it with a panel or bar,
# and whether it runs only as a user other than root.
DESKTOPS = {
    "xfce": x11(["xfwm4"], ["xfce4-panel"], "xfce4-panel"),
    "gnome_x11": x11(["mutter", "--x11"], ["tint2"], "tint2"),
    "kde_x11": x11(["kwin_x11"], ["tint2"], "tint2"),
    "openbox": x11(["openbox"], ["tint2"], "tint2"),
    "sway": sway([(WIDTH, HEIGHT)]),
    # A calendar full screen on each output, the second of another size.
    "sway_two_outputs": sway([(WIDTH, HEIGHT), (1280, 1024)]),
}


def as_nobody(command):
    """COMMAND run as the user nobody, with the environment it is given."""
    user = pwd.getpwnam("nobody")
    return ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups", *command]


def copy_into(folder, source, place, leave_out=()):
    """SOURCE, a file or a folder (without the names LEAVE_OUT), copied to
    PLACE in FOLDER, for a user who may not read where it lies (a checkout in
    root's home); its new path."""
    target = os.path.join(folder, place)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if os.path.isdir(source):
        shutil.copytree(source, target, ignore=shutil.ignore_patterns("__pycache__", *leave_out))
    else:
        shutil.copy2(source, target)
    return target


@contextlib.contextmanager
def nobody_folder():
    """A private folder of the user nobody's and the environment that makes it
    the home, runtime and temporary folder; it goes afterwards."""
    user = pwd.getpwnam("nobody")
    folder = tempfile.mkdtemp(prefix="zorelan-nobody-")
    try:
        os.chown(folder, user.pw_uid, user.pw_gid)
        env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder, TMPDIR=folder)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        yield folder, env
    finally:
        shutil.rmtree(folder, ignore_errors=True)
