#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real XScreenSaver daemon under a bare X server runs the installed
saver: the build is installed into a temporary prefix, a ~/.xscreensaver of
its own lists the saver's command as its XML settings give it, the daemon is
told to blank, and the screen must show the calendar as a window of the
screen's size shows it; told to unblank, the daemon ends the saver.
XScreenSaver launches no saver as root, so as root the daemon runs as nobody.
Skipped (status 77) where XScreenSaver is not installed.

usage: e2e_xscreensaver.py BUILD_DIR PROGRAM"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import uuid
import xml.etree.ElementTree as ElementTree

from pinned import fail, until
from pinned import faked_time
from saverhost import PINNED, TOLERANCE, Screen, differing_share, processes_tagged, reference_picture
from xsession import XServer

SIZE = (1024, 768)
SKIP = 77


def saver_command(prefix):
    """The command of the installed XML settings, with the installed program."""
    settings = ElementTree.parse(f"{prefix}/share/xscreensaver/config/zorelan.xml").getroot()
    program = f"{prefix}/libexec/xscreensaver/{settings.get('name')}"
    return f"{program} {settings.find('command').get('arg')}"


def main():
    build, program = sys.argv[1], sys.argv[2]
    if not (shutil.which("xscreensaver") and shutil.which("xscreensaver-command")):
        print("SKIP: XScreenSaver is not installed")
        sys.exit(SKIP)

    as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if os.geteuid() == 0 else []
    owner = ("nobody", "nogroup") if as_user else None
    folders = [tempfile.mkdtemp(prefix=f"zorelan-xss-{what}-") for what in ("prefix", "home", "runtime")]
    prefix, home, runtime = folders
    x = XServer(*SIZE)
    screen = Screen(x)
    daemon = None
    tag = uuid.uuid4().hex
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        os.chmod(prefix, 0o755)
        for folder in (home, runtime):
            if owner:
                shutil.chown(folder, *owner)
        # The saver runs on the pinned date, marked so that what it leaves is found.
        pinned = f"env ZORELAN_E2E_TAG={tag} " + " ".join(
            f'{name}="{value}"' for name, value in faked_time(PINNED).items())
        settings = os.path.join(home, ".xscreensaver")
        with open(settings, "w") as out:
            out.write("mode: one\nselected: 0\ntimeout: 1:00:00\nlock: False\nfade: False\nunfade: False\n"
                      "splash: False\ndpmsEnabled: False\n"
                      f'programs: "Зорелан" {pinned} {saver_command(prefix)} \\n\n')
        if owner:
            shutil.chown(settings, *owner)
        env = x.env(HOME=home, XDG_RUNTIME_DIR=runtime, DBUS_SESSION_BUS_ADDRESS=f"unix:path={runtime}/no-bus")

        def command(*words):
            return subprocess.run([*as_user, "xscreensaver-command", *words], env=env, capture_output=True,
                                  text=True, timeout=30)

        expected = reference_picture(program, *SIZE)
        daemon = subprocess.Popen([*as_user, "xscreensaver", "--no-splash"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        until(lambda: command("-activate").returncode == 0, "the daemon never took the command to blank", timeout=20)
        until(lambda: processes_tagged(tag), "the daemon never started the saver", timeout=20)

        def shows_calendar():
            return differing_share(screen.pixels(0, 0, *SIZE), expected) <= TOLERANCE
        until(shows_calendar, "the blanked screen never showed the calendar", timeout=20)

        command("-deactivate")
        until(lambda: not processes_tagged(tag), "the saver outlived the unblanking", timeout=5)
        command("-exit")
        daemon.wait(timeout=10)
        daemon = None
        print("PASS")
    finally:
        if daemon:
            daemon.kill()
            daemon.wait()
        for pid in processes_tagged(tag):
            os.kill(pid, 9)
        screen.close()
        x.close()
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
