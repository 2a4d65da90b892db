#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Installs the build into a temporary prefix and starts the installed
launcher as an ordinary user (nobody, when the test runs as root) whose home
is a temporary folder holding a picture of its own in
~/.local/share/zorelan/velmar.jpg: the screen shows that picture, not the
installed one, and nothing of the prefix is written.

usage: user_install_test.py BUILD_DIR"""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from pinned import fail, until  # noqa: E402
from xsession import XServer  # noqa: E402

# A bare point of the screen, between the panels.
BARE_POINT = (560, 470)
OWN_COLOUR = (40, 170, 90)


def pixel(path, point):
    x, y = point
    out = subprocess.run(["convert", path, "-format", f"%[fx:int(255*p{{{x},{y}}}.r)],%[fx:int(255*p{{{x},{y}}}.g)],"
                          f"%[fx:int(255*p{{{x},{y}}}.b)]", "info:"], capture_output=True, text=True,
                         check=True).stdout
    return [int(v) for v in out.split(",")]


def tree_state(folder):
    return {os.path.join(d, n): os.stat(os.path.join(d, n)).st_mtime_ns
            for d, _, names in os.walk(folder) for n in names}


def main():
    build = sys.argv[1]
    work = tempfile.mkdtemp(prefix="zorelan-user-")
    x = None
    process = None
    try:
        os.chmod(work, 0o755)
        prefix = os.path.join(work, "prefix")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        home = os.path.join(work, "home")
        own = os.path.join(home, ".local", "share", "zorelan")
        os.makedirs(own)
        colour = "rgb({},{},{})".format(*OWN_COLOUR)
        subprocess.run(["convert", "-size", "1200x900", f"xc:{colour}", "-quality", "95",
                        os.path.join(own, "velmar.jpg")], check=True)
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        user = []
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            for folder, _, names in os.walk(home):
                os.chown(folder, nobody.pw_uid, nobody.pw_gid)
                for name in names:
                    os.chown(os.path.join(folder, name), nobody.pw_uid, nobody.pw_gid)
            os.chown(runtime, nobody.pw_uid, nobody.pw_gid)
            user = ["setpriv", f"--reuid={nobody.pw_uid}", f"--regid={nobody.pw_gid}", "--clear-groups", "--"]
        installed = tree_state(prefix)

        x = XServer(1024, 768)
        env = x.env(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                    XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"))
        env.pop("XDG_DATA_DIRS", None)
        process = subprocess.Popen(user + [os.path.join(prefix, "bin", "zorelan"), "--no-music"], cwd="/", env=env)
        until(lambda: x.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).stdout.strip(),
              "the installed program showed no window to an ordinary user", timeout=30)
        shot = os.path.join(work, "shot.png")
        # The picture is decoded on a worker and shown when it comes.
        deadline = time.time() + 10
        while True:
            time.sleep(0.5)
            x.screenshot(shot)
            shown = pixel(shot, BARE_POINT)
            if all(abs(a - b) <= 10 for a, b in zip(shown, OWN_COLOUR)):
                break
            if time.time() > deadline:
                installed_pixel = pixel(os.path.join(prefix, "lib", "zorelan", "Data", "velmar.jpg"), BARE_POINT)
                fail(f"the user's own picture is not shown: {shown}, not {list(OWN_COLOUR)} "
                     f"(the installed one has {installed_pixel})")
        process.terminate()
        if process.wait(timeout=10) != 0:
            fail(f"the program ended with {process.returncode} on SIGTERM")
        process = None
        if tree_state(prefix) != installed:
            fail("the program changed the installed files")
        # The decoded picture is kept in the user's cache, for the user alone.
        kept = os.path.join(home, ".cache", "zorelan", "background-1024x768")
        if not os.path.isfile(kept):
            fail("the decoded picture was not kept in the user's cache")
        for path in (kept, os.path.dirname(kept)):
            if os.stat(path).st_mode & 0o077:
                fail(f"{path} is open to others: {oct(os.stat(path).st_mode)}")
        print("PASS")
    finally:
        if process is not None:
            process.kill()
            process.wait(timeout=10)
        if x is not None:
            x.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
