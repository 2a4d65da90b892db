#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The repaint after a resize, under a bare X server: the window is resized
(as a desktop resizes it for a panel, or from maximised to full screen) with
PageDown and arrow keys pressed at once, and during a year's fill; once the
fill is over the screen must equal a full repaint of the window, pixel for
pixel. The full repaint is forced by a resize by one pixel and back. The
date and the time are pinned, so the clock reads the same in both.

usage: e2e_repaint.py PROGRAM OUTPUT_FOLDER"""
import os
import subprocess
import sys
import time

from pinned import faked_time, until
from startup import fail
from xsession import XServer

WIDTH, HEIGHT = 1920, 1080
PANEL = 30  # the height a panel's strut takes
FILL_ENDS = 2.5  # seconds: the fill of a year takes well under one

# (what, xdotool commands run at once; the window's size afterwards)
CASES = [
    ("a panel's strut appears, PageDown and arrows at once",
     [["windowsize", "{w}", str(WIDTH), str(HEIGHT - PANEL)], ["key", "--delay", "15", "Next", "Right", "Right", "Down"]],
     (WIDTH, HEIGHT - PANEL)),
    ("maximised made full screen during the fill",
     [["key", "Next"], ["windowsize", "{w}", str(WIDTH), str(HEIGHT)], ["key", "--delay", "15", "Right", "Down"]],
     (WIDTH, HEIGHT)),
    ("a year change and a narrower window at once",
     [["key", "Prior"], ["windowsize", "{w}", str(WIDTH - 300), str(HEIGHT)], ["key", "Left"]],
     (WIDTH - 300, HEIGHT)),
]



def shot(x, size, path):
    """The window's part of the screen."""
    x.screenshot(path)
    subprocess.run(["mogrify", "-crop", f"{size[0]}x{size[1]}+0+0", "+repage", path], check=True, timeout=60)


def differing_pixels(first, second, diff):
    compared = subprocess.run(["compare", "-metric", "AE", first, second, diff], capture_output=True, text=True,
                              timeout=60)
    return int(float(compared.stderr.split()[0]))


def main():
    program, output = sys.argv[1], sys.argv[2]
    os.makedirs(output, exist_ok=True)
    x = XServer(WIDTH, HEIGHT)
    process = None
    try:
        # The font caches are brought up to date first, so that the program
        # under a pinned date never writes them.
        subprocess.run(["fc-cache"], check=True, capture_output=True)
        # A fixed date and time: the clock stands still.
        env = x.env(**faked_time("2027-01-07 10:00:00"))
        process = subprocess.Popen([program], cwd=os.path.dirname(program), env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        windows = lambda: x.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).stdout.split()
        until(lambda: windows(), "no window")
        window = windows()[0]
        until(lambda: x.run("xdotool", "getwindowfocus").stdout.strip() == window, "the window never got the keyboard")
        # The pointer rests on the bare background, so that no tooltip shows.
        x.run("xdotool", "mousemove", "2", str(HEIGHT - 2))
        time.sleep(FILL_ENDS)
        for number, (what, commands, size) in enumerate(CASES, 1):
            chained = [word.format(w=window) for command in commands for word in command]
            x.run("xdotool", *chained)
            time.sleep(FILL_ENDS)
            partial = os.path.join(output, f"{number}-partial.png")
            shot(x, size, partial)
            # A full repaint at the same size.
            x.run("xdotool", "windowsize", window, str(size[0]), str(size[1] + 1))
            time.sleep(0.5)
            x.run("xdotool", "windowsize", window, str(size[0]), str(size[1]))
            time.sleep(1)
            full = os.path.join(output, f"{number}-full.png")
            shot(x, size, full)
            diff = os.path.join(output, f"{number}-difference.png")
            pixels = differing_pixels(partial, full, diff)
            if pixels:
                fail(f"{what}: {pixels} pixels differ from a full repaint (see {diff})")
            print(f"{what}: the screen equals a full repaint at {size[0]}x{size[1]}")
        if process.poll() is not None:
            fail(f"the program ended with status {process.returncode}")
        print("PASS")
    finally:
        if process is not None:
            process.kill()
            process.wait(timeout=10)
        x.close()


if __name__ == "__main__":
    main()
