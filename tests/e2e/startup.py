# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program started plainly (no pinned date, no accessibility bus)
under a bare X server, watched from outside with xdotool."""
import os
import subprocess
import sys
import threading
import time


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def program_lines(text):
    """The lines of TEXT the program itself said (Qt's own are left out)."""
    return [line for line in text.splitlines() if line.startswith("zorelan")]


class Started:
    """PROGRAM started from CWD (the program's folder unless given) on the X
    server X, in ENV (the server's own unless given); STDERR is kept."""

    def __init__(self, x, program, cwd=None, env=None):
        self.x = x
        self.started = time.monotonic()
        self.process = subprocess.Popen([program], cwd=cwd or os.path.dirname(program), env=env or x.env(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.window = None

    def windows(self):
        found = self.x.run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid))
        return found.stdout.split()

    def wait_shown(self, timeout=10):
        """Seconds from the start until the window shows."""
        deadline = self.started + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                fail(f"the program ended with status {self.process.returncode} before it showed a window: "
                     f"{self.process.stderr.read()}")
            ids = self.windows()
            if ids:
                self.window = ids[0]
                return time.monotonic() - self.started
            time.sleep(0.02)
        self.process.kill()
        fail(f"no window within {timeout} s")

    def wait_ended(self, what, timeout):
        """The status; fails if it runs on."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            fail(f"{what} did not end the program within {timeout} s")

    def signal_and_wait(self, number, timeout):
        """The status and the seconds from the signal to the end, timed by a
        wait that returns the moment the program ends."""
        watchdog = threading.Timer(timeout, self.process.kill)
        watchdog.start()
        sent = time.monotonic()
        self.process.send_signal(number)
        code = self.process.wait()
        ended = time.monotonic()
        watchdog.cancel()
        if ended - sent >= timeout:
            fail(f"{number.name} did not end the program within {timeout} s")
        return code, ended - sent

    def wait_focused(self, timeout=10):
        """Until the window has the keyboard: a key sent sooner may be lost."""
        deadline = time.monotonic() + timeout
        while self.x.run("xdotool", "getwindowfocus").stdout.strip() != self.window:
            if time.monotonic() > deadline:
                fail("the window never got the keyboard")
            time.sleep(0.02)

    def key(self, key):
        """KEY typed as a real keyboard would, into the window once it has the
        keyboard: an event sent to the window itself is not always taken."""
        self.wait_focused()
        self.x.run("xdotool", "key", key)

    def key_and_wait(self, key, timeout=10):
        self.key(key)
        code = self.wait_ended(f"the key {key}", timeout)
        if code != 0:
            fail(f"the program ended with status {code} after the key {key}")
        return self.process.stderr.read()
