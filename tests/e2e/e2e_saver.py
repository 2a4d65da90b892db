#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program as a screen saver under a bare X server, in windows that
the test makes itself as a host would, checked from outside through the X
server: who owns which window, and the pixels.

usage: e2e_saver.py PROGRAM one|two|root|gone|errors
  one   a host window of 800 by 500: the calendar draws into it at its size,
        laid out as a window of that size, and not in a window of its own;
        it follows a resize, ignores keys and clicks, and ends at once on
        SIGTERM leaving nothing behind
  two   two savers side by side at once, one in a settings preview of 320 by
        240
  root  --root with no host's window: the calendar covers the root window;
        two such savers run at once (no single-instance rule)
  gone  the host destroys its window: the saver ends at once, leaving
        nothing behind
  errors  a bad id, a window that is not there and no display: one line
        on standard error and a status, never a crash
  settings  the user's settings file: the saver shows the picture it names,
        and the host's switch alone decides the music (SDL's disk driver
        writes its file once the sound device opens)"""
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

from pinned import fail, until
from saverhost import (SETTLE_SECONDS, HostWindow, Program, Screen, check_like_a_window_of_its_size,
                       wait_drawn_into)
from xsession import XServer


@contextlib.contextmanager
def hosted(program, *rects):
    """Host windows at RECTS (x, y, width, height) on a screen of 1280 by
    1024, a saver started into each and drawn; answers the X server, the
    hosts and the savers. Whatever is still running at the end is killed."""
    x = XServer(1280, 1024)
    hosts = [HostWindow(x, *rect) for rect in rects]
    savers = []
    try:
        savers = [Program(x, program, host) for host in hosts]
        for host, saver, (_, _, width, height) in zip(hosts, savers, rects):
            wait_drawn_into(host, saver, f"{width}x{height}")
        yield x, hosts, savers
    finally:
        for saver in savers:
            saver.kill()
        for host in hosts:
            host.close()
        x.close()


def one(program):
    with hosted(program, (50, 40, 800, 500)) as (x, [host], [saver]):
        # Nothing of the program shows outside the host's window.
        shown = [w.id for w in host.viewable_top_levels()]
        if shown != [host.id]:
            fail(f"windows of its own on the screen: {[hex(w) for w in shown]}")
        check_like_a_window_of_its_size(host.picture(), 800, 500, program, "800x500")

        host.resize(1000, 600)
        wait_drawn_into(host, saver, "1000x600")
        check_like_a_window_of_its_size(host.picture(), 1000, 600, program, "1000x600")

        # The host has the keyboard and the mouse: input ends nothing.
        child = hex(host.children()[0][0].id)
        x.run("xdotool", "key", "--window", child, "q")
        x.run("xdotool", "mousemove", "300", "300", "click", "1")
        time.sleep(1)
        if saver.process.poll() is not None:
            fail(f"a key or a click ended the saver ({saver.process.returncode})")

        saver.terminate()
        if host.children():
            fail("the calendar's window outlived the saver")


def two(program):
    with hosted(program, (0, 0, 600, 450), (700, 100, 320, 240)) as (_, hosts, savers):
        check_like_a_window_of_its_size(hosts[0].picture(), 600, 450, program, "the 600x450 saver")
        check_like_a_window_of_its_size(hosts[1].picture(), 320, 240, program, "the 320x240 preview")
        for saver in savers:
            if saver.process.poll() is not None:
                fail("a saver ended while the other ran")
        for saver in savers:
            saver.terminate()


def root(program):
    size = (1024, 768)
    x = XServer(*size)
    screen = Screen(x)
    savers = []
    try:
        savers = [Program(x, program, args=["--root"]) for _ in range(2)]
        for saver in savers:
            until(lambda: screen.windows_of(saver.process.pid), "a --root saver never showed", timeout=20)
            shown = [d[2:6] for d in screen.windows_of(saver.process.pid)]
            if shown != [(0, 0, *size)]:
                fail(f"a --root saver shows {shown}, not the whole root window")
        time.sleep(SETTLE_SECONDS)
        check_like_a_window_of_its_size(screen.pixels(0, 0, *size), *size, program, "--root")
        # Keys go to the host, not to the saver.
        top = screen.windows_of(savers[1].process.pid)[0][0]
        x.run("xdotool", "key", "--window", hex(top.id), "q")
        time.sleep(1)
        for saver in savers:
            if saver.process.poll() is not None:
                fail(f"a --root saver ended ({saver.process.returncode})")
        for saver in savers:
            saver.terminate()
    finally:
        for saver in savers:
            saver.kill()
        screen.close()
        x.close()


def gone(program):
    with hosted(program, (0, 0, 800, 500)) as (_, [host], [saver]):
        start = time.monotonic()
        host.close()
        saver.wait_ended("the host's window going")
        elapsed = time.monotonic() - start
        if elapsed > 1.0:
            fail(f"the saver took {elapsed:.2f} s to end after its window went")


def errors(program):
    x = XServer(640, 480)
    try:
        # A window made and destroyed; its connection stays open, so that no
        # other client is handed its id meanwhile.
        unused = HostWindow(x, 0, 0, 10, 10)
        gone_id = unused.id
        unused.window.destroy()
        unused.display.sync()
        # Each says one line, naming what is wrong.
        cases = [
            ("a bad id", ["--window-id", "0xzz"], {}, 2, "0xzz"),
            ("a variable that is no id", [], {"XSCREENSAVER_WINDOW": "window"}, 2, "window"),
            ("a window that is not there", ["--window-id", hex(gone_id)], {}, 1, ""),
            ("no display", ["--root"], {"DISPLAY": ""}, 1, "DISPLAY"),
            ("a display that is not there", ["--root"], {"DISPLAY": ":65000"}, 1, ":65000"),
        ]
        for what, args, env, status, named in cases:
            result = subprocess.run([program, *args], env=x.env(**env), capture_output=True, text=True, timeout=30)
            lines = [line for line in result.stderr.splitlines() if line.startswith("zorelan:")]
            if result.returncode != status or len(lines) != 1 or named not in lines[0]:
                fail(f"{what}: status {result.returncode} (not {status}), said {result.stderr!r}")
    finally:
        x.close()


OWN_COLOUR = (40, 170, 90)


def share_of_colour(pixels, colour):
    """The share of the pixels (four bytes each, blue first) near COLOUR."""
    near = sum(1 for i in range(0, len(pixels), 4)
               if all(abs(pixels[i + k] - colour[2 - k]) <= 12 for k in range(3)))
    return near / (len(pixels) // 4)


def settings(program):
    folder = tempfile.mkdtemp(prefix="zorelan-saver-settings-")
    x = XServer(1280, 1024)
    host = HostWindow(x, 50, 40, 800, 500)
    saver = None
    try:
        picture = os.path.join(folder, "own.jpg")
        subprocess.run(["convert", "-size", "800x500", "xc:rgb({},{},{})".format(*OWN_COLOUR), picture], check=True)
        conf = os.path.join(folder, "config", "zorelan", "zorelan.conf")
        os.makedirs(os.path.dirname(conf))
        took = None
        # First the host's switch against the file, which shows how long the
        # sound takes to come; then the file alone, which must stay silent.
        for music, args in (("false", ("--music",)), ("true", ())):
            with open(conf, "w", encoding="utf-8") as file:
                file.write(f"[General]\nmusic={music}\npicture={picture}\n")
            audio = os.path.join(folder, f"music-{music}.raw")
            began = time.time()
            saver = Program(x, program, host, args=args, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                            XDG_DATA_HOME=os.path.join(folder, "data"), SDL_AUDIODRIVER="disk",
                            SDL_DISKAUDIOFILE=audio)
            wait_drawn_into(host, saver, f"music={music}")
            share = share_of_colour(host.picture(), OWN_COLOUR)
            if share < 0.3:
                fail(f"music={music}: the picture the settings name covers {share:.0%} of the saver")
            if args:
                until(lambda: os.path.exists(audio), "--music opened no sound device", timeout=30)
                took = time.time() - began
            else:
                time.sleep(2 * took + 3)
                if os.path.exists(audio):
                    fail("music=true in the file played the music without the host's --music")
            saver.terminate()
            saver = None
    finally:
        if saver:
            saver.kill()
        host.close()
        x.close()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    program, case = sys.argv[1], sys.argv[2]
    {"one": one, "two": two, "root": root, "gone": gone, "errors": errors, "settings": settings}[case](program)
    print("PASS")


if __name__ == "__main__":
    main()
