"""A bare X server of our own for the end-to-end tests."""
import os
import subprocess
import tempfile
import time


class XServer:
    def __init__(self, width=1280, height=1024):
        self.width, self.height = width, height
        self.number = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                           and not os.path.exists(f"/tmp/.X{n}-lock"))
        self.display = f":{self.number}"
        self.runtime = tempfile.mkdtemp(prefix="zorelan-e2e-")
        os.chmod(self.runtime, 0o700)
        self.process = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp", "-dpi", "96"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 15
        while not os.path.exists(f"/tmp/.X11-unix/X{self.number}"):
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)

    def env(self, **extra):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.runtime,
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
