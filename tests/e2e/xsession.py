# SPDX-License-Identifier: GPL-3.0-or-later
"""A bare X server of our own for the end-to-end tests."""
import os
import shutil
import subprocess
import tempfile


def start_server(command, env=None):
    """Starts an X server that picks a free display itself and writes its
    number to a pipe, so tests running side by side never race for one."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(command[:1] + ["-displayfd", str(write_end)] + command[1:], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as answer:
        number = answer.readline().strip()
    if not number:
        raise RuntimeError(f"{command[0]} did not start")
    return process, f":{number}"


class XServer:
    """Screen 0 is WIDTH by HEIGHT; EXTRA_SCREENS adds screens 1, 2, ... of the
    sizes given, as (width, height) pairs."""

    def __init__(self, width=1280, height=1024, extra_screens=()):
        self.width, self.height = width, height
        self.runtime = tempfile.mkdtemp(prefix="zorelan-e2e-")
        os.chmod(self.runtime, 0o700)
        screens = []
        for number, (screen_width, screen_height) in enumerate([(width, height), *extra_screens]):
            screens += ["-screen", str(number), f"{screen_width}x{screen_height}x24"]
        # A server that resets whenever its last client leaves refuses the
        # next one for a moment: the tests' own short calls (xprop, xdotool)
        # would then race the programs they start.
        self.process, self.display = start_server(["Xvfb", *screens, "-nolisten", "tcp", "-dpi", "96",
                                                   "-noreset"])

    def env(self, **extra):
        env = dict(os.environ)
        # The user's own settings and files stay out: the program reads its
        # installed ones unless a test gives it others.
        env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(self.runtime, "config"),
                   XDG_DATA_HOME=os.path.join(self.runtime, "data"),
                   XDG_CACHE_HOME=os.path.join(self.runtime, "cache"),
                   LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8", TZ="UTC", SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
        env.update(extra)
        return env

    def run(self, *command):
        return subprocess.run(list(command), env=self.env(), capture_output=True, text=True, timeout=30)

    def screenshot(self, path):
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.display], capture_output=True,
                             timeout=30, check=True)
        subprocess.run(["convert", "xwd:-", path], input=xwd.stdout, timeout=60, check=True)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        shutil.rmtree(self.runtime, ignore_errors=True)


class NestedXServer(XServer):
    """An X server whose screen can change its size (xrandr -s), as a real
    one does: Xephyr inside a larger Xvfb."""

    def __init__(self, width, height):
        self.host = XServer(1920, 1200)
        self.width, self.height = width, height
        self.runtime = self.host.runtime
        env = dict(os.environ, DISPLAY=self.host.display)
        self.process, self.display = start_server(
            ["Xephyr", "-screen", f"{width}x{height}", "-nolisten", "tcp", "-dpi", "96"], env=env)

    def resize(self, width, height):
        self.width, self.height = width, height
        return self.run("xrandr", "-s", f"{width}x{height}")

    def close(self):
        super().close()
        self.host.close()
