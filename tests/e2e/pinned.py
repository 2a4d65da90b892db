# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on a pinned date under a bare X server of its own, with
the accessibility bus on, for the end-to-end tests."""
import atexit
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

from xsession import XServer


# fontconfig writes a cache it finds out of date into the first cache folder
# of its configuration it may write to. The program gets a folder of its own
# first, before the system's configuration with the shared caches, which it
# still reads: whatever it writes lands there, apart from what other
# programs on the machine do to the shared ones.
FONT_CONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>{cache}</cachedir>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
</fontconfig>
"""


def private_font_cache(folder):
    """The environment that sends fontconfig's writes to FOLDER/cache."""
    cache = os.path.join(folder, "cache")
    os.mkdir(cache)
    config = os.path.join(folder, "fonts.conf")
    with open(config, "w") as out:
        out.write(FONT_CONFIG.format(cache=cache))
    return cache, {"FONTCONFIG_FILE": config}


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def until(condition, what, timeout=5):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            fail(what)
        time.sleep(0.1)


# libfaketime gives each process that loads it a semaphore and a block of
# shared memory in /dev/shm, named by its process id, and removes them as the
# process exits; a process killed, as many tests end theirs, leaves them.
SHARED_MEMORY = "/dev/shm"
FAKETIME_FILE = re.compile(r"(?:faketime_shm_|sem\.faketime_sem_)(\d+)$")


def faketime_files():
    try:
        names = os.listdir(SHARED_MEMORY)
    except FileNotFoundError:
        return {}
    return {name: int(match.group(1)) for name in names if (match := FAKETIME_FILE.match(name))}


FAKETIME_FILES_BEFORE = set(faketime_files())


@atexit.register
def remove_faketime_leftovers():
    """What this test's pinned processes left in /dev/shm goes with it: the
    files that came while it ran, of processes that have ended; one killed
    as the test ends is given a moment to go. Those that stood there before
    are not the test's."""
    deadline = time.monotonic() + 3
    while True:
        new = {name: pid for name, pid in faketime_files().items() if name not in FAKETIME_FILES_BEFORE}
        running = {pid for pid in new.values() if os.path.exists(f"/proc/{pid}")}
        for name, pid in new.items():
            if pid not in running:
                try:
                    os.unlink(os.path.join(SHARED_MEMORY, name))
                except OSError:
                    pass  # gone already, or another user's
        if not running or time.monotonic() > deadline:
            return
        time.sleep(0.1)


def faked_time(date):
    """The environment that pins a program's date: libfaketime preloaded
    directly, not through the faketime wrapper, so that the process started
    is the program itself. Timers keep real time, and file times stay real,
    so that fontconfig never sees its caches from the future."""
    library = next(iter(glob.glob("/usr/lib/*/faketime/libfaketime.so.1")), None)
    if library is None:
        fail("libfaketime is not installed")
    return {"LD_PRELOAD": library, "FAKETIME": date, "FAKETIME_DONT_FAKE_MONOTONIC": "1",
            "DONT_FAKE_MONOTONIC": "1", "NO_FAKE_STAT": "1"}


def find_application(process, timeout=30):
    """PROCESS's application on the accessibility bus."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                # A program of an earlier check may still stand on the bus.
                if app is not None and app.name == "zorelan" and app.get_process_id() == process.pid:
                    return app
            except Exception:
                pass
        time.sleep(0.3)
    status = process.poll()
    fail("the program never showed up on the accessibility bus"
         + (f" (it ended with status {status})" if status is not None else ""))


class PinnedProgram:
    """Starts PROGRAM at DATE ("@YYYY-MM-DD hh:mm:ss", the clock runs on from
    there) from CWD (the program's folder unless given) and finds its window on
    the accessibility bus."""

    def __init__(self, program, date, width, height, cwd=None, server=None, **extra_env):
        # The program must find the font caches good under a pinned date and
        # write none. They are first brought up to date, as any start of a
        # program that uses fonts would do, so that only what happens under
        # the pinned date shows.
        subprocess.run(["fc-cache"], check=True, capture_output=True)
        self.font_folder = tempfile.TemporaryDirectory(prefix="zorelan-fontconfig-")
        self.font_cache, font_env = private_font_cache(self.font_folder.name)
        self.x = server or XServer(width, height)
        # Timers keep real time; only the date is pinned.
        env = self.x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", **faked_time(date),
                         **font_env, **extra_env)
        self.process = subprocess.Popen([program], cwd=cwd or os.path.dirname(program), env=env)
        self.pid = self.process.pid
        try:
            self.app = find_application(self.process)
            self.window = next((w for w in self.app if w.getRole() in (pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME)),
                               None)
            if self.window is None:
                fail("no window")
        except BaseException:
            # Nothing of a failed start may outlive the test.
            self.__exit__()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.process is not None:
            self.process.kill()
            self.process.wait(timeout=10)
        self.x.close()
        written = sorted(os.listdir(self.font_cache))
        self.font_folder.cleanup()
        # Checked after a run that went well; a failed start or check says
        # what failed first.
        if exc and exc[0] is None and written:
            fail(f"the program under a pinned date wrote font caches: {written}")

    def controls(self):
        return list(self.window)

    def labels(self):
        """Every label and picture of the window, the month tables' 7 row
        headers and 37 day cells included, without the empty places of the
        grid past the 37th cell."""
        found = []
        for child in self.window:
            if child.getRole() == pyatspi.ROLE_TABLE:
                found.extend(list(child)[:7 + 37])
            else:
                found.append(child)
        return found

    def tables(self):
        """The twelve month tables, January first."""
        return [child for child in self.window if child.getRole() == pyatspi.ROLE_TABLE]

    def wait_closed(self, what):
        """The program must end, with status 0, after WHAT."""
        try:
            code = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail(f"{what} did not close the program")
        if code != 0:
            fail(f"the program ended with {code} after {what}")
        self.process = None
