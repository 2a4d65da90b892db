#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings window driven over the accessibility bus: every control has a
name; the music is switched off and OK pressed, and the file says
music=false. A start with --music opens the sound device (SDL's disk driver
writes its file); the next plain start opens none. With that calendar
running, the window opens again and works from the keyboard alone: space
switches the music back on, Return presses OK. A FIFO in the file's place
blocks neither --png nor the window.

usage: e2e_settings.py PROGRAM
Run under dbus-run-session, so that the accessibility bus is our own."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

from pinned import fail, find_application, until
from xsession import XServer

NAMED_ROLES = (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_TEXT,
               pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_ENTRY)
# The calendar's music waits for the fills to end: a few seconds.
AUDIO_TIMEOUT = 30


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def control(app, role, name):
    for node in descendants(app):
        if node.getRole() == role and node.name == name:
            return node
    fail(f"no {role} named {name!r}")


def press(node, wanted):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in wanted:
            action.doAction(index)
            return
    fail(f"{node.name!r} has none of the actions {wanted}")


class Check:
    def __init__(self, program):
        self.program = program
        self.folder = tempfile.mkdtemp(prefix="zorelan-settings-")
        self.conf = os.path.join(self.folder, "config", "zorelan", "zorelan.conf")
        self.x = XServer(1024, 768)
        self.processes = []

    def start(self, *arguments, stderr=None, **extra):
        env = self.x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                         XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                         XDG_DATA_HOME=os.path.join(self.folder, "data"), **extra)
        process = subprocess.Popen([self.program, *arguments], cwd=os.path.dirname(self.program), env=env,
                                   stderr=stderr, text=True)
        self.processes.append(process)
        return process

    def ended(self, process, what):
        try:
            code = process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail(f"{what} did not close the program")
        if code != 0:
            fail(f"the program ended with {code} after {what}")

    def music_line(self):
        with open(self.conf, encoding="utf-8") as file:
            lines = [line.strip() for line in file if line.startswith("music=")]
        return lines

    def calendar(self, audio, *arguments):
        """A calendar started plainly, sound going to the file AUDIO."""
        process = self.start(*arguments, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
        until(lambda: self.x.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).stdout.strip(),
              "the calendar showed no window", timeout=20)
        return process

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait(timeout=10)
        self.x.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def own_lines(printed):
    """The program's own lines of what it printed: Qt's warning of a missing
    locale, as Debian 13's Qt prints it in a bare root, is not the program's."""
    return [line for line in printed.splitlines() if line.startswith("zorelan:")]


def fifo_in_place(check):
    """A FIFO in the file's place blocks neither a picture nor the settings
    window: each says so in one line and goes on with the defaults."""
    os.unlink(check.conf)
    os.mkfifo(check.conf)
    expected = f"zorelan: {check.conf}: не обычный файл, настройки по умолчанию"
    picture = os.path.join(check.folder, "fifo.png")
    png = check.start("--png", picture, stderr=subprocess.PIPE)
    try:
        printed = png.communicate(timeout=20)[1]
    except subprocess.TimeoutExpired:
        fail("--png waited on a FIFO in the settings' place")
    if png.returncode != 0 or own_lines(printed) != [expected] or not os.path.exists(picture):
        fail(f"--png with a FIFO in the settings' place: status {png.returncode}, printed {printed!r}")
    dialog = check.start("--settings", stderr=subprocess.PIPE)
    until(lambda: check.x.run("xdotool", "search", "--onlyvisible", "--pid", str(dialog.pid)).stdout.strip(),
          "the settings window waited on a FIFO in the file's place", timeout=20)
    dialog.terminate()
    printed = dialog.communicate(timeout=10)[1]
    if own_lines(printed) != [expected]:
        fail(f"the settings window with a FIFO in the file's place printed {printed!r}")


def main():
    check = Check(sys.argv[1])
    try:
        dialog = check.start("--settings")
        app = find_application(dialog)
        unnamed = [f"{node.getRoleName()}" for node in descendants(app)
                   if node.getRole() in NAMED_ROLES and not node.name.strip()]
        if unnamed:
            fail(f"controls without a name: {unnamed}")
        music = control(app, pyatspi.ROLE_CHECK_BOX, "Играть музыку")
        if not music.getState().contains(pyatspi.STATE_CHECKED):
            fail("the music is off without settings")
        press(music, ("Toggle", "toggle", "Press", "press", "click"))
        until(lambda: not music.getState().contains(pyatspi.STATE_CHECKED), "the check box did not toggle")
        if os.path.exists(check.conf):
            fail("the file was written before OK")
        press(control(app, pyatspi.ROLE_PUSH_BUTTON, "ОК"), ("Press", "press", "click"))
        check.ended(dialog, "OK")
        if check.music_line() != ["music=false"]:
            fail(f"the file says {check.music_line()}, not music=false")

        # The switch wins over the file for one start, and shows that the
        # disk driver's file tells an opened sound device.
        heard = os.path.join(check.folder, "with-music.raw")
        began = time.time()
        calendar = check.calendar(heard, "--music")
        until(lambda: os.path.exists(heard), "--music opened no sound device", timeout=AUDIO_TIMEOUT)
        took = time.time() - began
        calendar.terminate()
        check.ended(calendar, "SIGTERM")

        silent = os.path.join(check.folder, "without-music.raw")
        calendar = check.calendar(silent)
        time.sleep(2 * took + 3)
        if os.path.exists(silent):
            fail("the start after music=false opened the sound device")

        # Beside the running calendar, from the keyboard alone.
        dialog = check.start("--settings")
        app = find_application(dialog)
        window = check.x.run("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(dialog.pid)).stdout.split()
        if not window:
            fail("the settings window did not open beside the calendar")
        check.x.run("xdotool", "windowfocus", "--sync", window[-1])
        time.sleep(0.5)
        check.x.run("xdotool", "key", "space")
        check.x.run("xdotool", "key", "Return")
        check.ended(dialog, "Return")
        if check.music_line() != ["music=true"]:
            fail(f"after space and Return the file says {check.music_line()}, not music=true")
        if calendar.poll() is not None:
            fail("the calendar ended while the settings window was open")
        fifo_in_place(check)
        print("PASS")
    finally:
        check.close()


if __name__ == "__main__":
    main()
