#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The repaint after a resize, under a bare X server: the window is resized
(as a desktop resizes it for a panel, or from maximised to full screen) with
PageDown and arrow keys pressed at once, and during a year's fill; once the
fill is over the screen must equal a full repaint of the window, pixel for
pixel. The full repaint is forced by a resize by one pixel and back. The
date and the time are pinned, so the clock reads the same in both. With
"mutter", the window taken out of full screen is maximised by mutter and a
panel (tint2) appears during a year change; skipped (77) where they are not
installed.

usage: e2e_repaint.py PROGRAM OUTPUT_FOLDER [mutter]"""
import os
import shutil
import signal
import subprocess
import sys
import time

from Xlib import X, display as xdisplay, protocol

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


def start(x, program):
    """The program on a fixed date and time (the clock stands still), its
    window found, with the keyboard, and its first fill over."""
    # The font caches are brought up to date first, so that the program
    # under a pinned date never writes them.
    subprocess.run(["fc-cache"], check=True, capture_output=True)
    process = subprocess.Popen([program], cwd=os.path.dirname(program), env=x.env(**faked_time("2027-01-07 10:00:00")),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    windows = lambda: x.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).stdout.split()
    until(lambda: windows(), "no window")
    window = windows()[0]
    until(lambda: x.run("xdotool", "getwindowfocus").stdout.strip() == window, "the window never got the keyboard")
    # The pointer rests on the bare background, so that no tooltip shows.
    x.run("xdotool", "mousemove", "2", str(HEIGHT - 2))
    time.sleep(FILL_ENDS)
    return process, window


def stop(process):
    process.kill()
    process.wait(timeout=10)


def bare_server(program, output, cases):
    x = XServer(WIDTH, HEIGHT)
    process = None
    try:
        process, window = start(x, program)
        for number, (what, commands, size) in enumerate(cases, 1):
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
    finally:
        if process is not None:
            stop(process)
        x.close()


def leave_full_screen(x, window):
    """Takes WINDOW out of full screen as a desktop's own key does (an EWMH
    request to the window manager), so that mutter fits it to the panels."""
    screen = xdisplay.Display(x.display)
    try:
        state = screen.intern_atom("_NET_WM_STATE")
        remove, full_screen, from_a_pager = 0, screen.intern_atom("_NET_WM_STATE_FULLSCREEN"), 2
        request = protocol.event.ClientMessage(window=screen.create_resource_object("window", int(window)),
                                               client_type=state,
                                               data=(32, [remove, full_screen, 0, from_a_pager, 0]))
        screen.screen().root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        screen.sync()
    finally:
        screen.close()


def under_mutter(program, output, reference):
    """Out of full screen, mutter maximises the window; a panel (tint2) that
    appears while the year changes takes its strut. The window, once the fill is over, must
    show what a full repaint at its size shows on a bare server
    (REFERENCE, the first case's)."""
    x = XServer(WIDTH, HEIGHT)
    helpers = []
    process = None
    try:
        # mutter wants a session bus; the group is ended as a whole.
        helpers.append(subprocess.Popen(["dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"],
                                        env=x.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True))
        until(lambda: "window id" in x.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout,
              "mutter did not start", timeout=20)
        process, window = start(x, program)
        leave_full_screen(x, window)
        x.run("xdotool", "key", "Next")
        helpers.append(subprocess.Popen(["tint2"], env=x.env(), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True))
        x.run("xdotool", "key", "--delay", "15", "Right", "Right", "Down")
        size = (WIDTH, HEIGHT - PANEL)
        geometry = lambda: x.run("xdotool", "getwindowgeometry", "--shell", window).stdout
        until(lambda: f"HEIGHT={size[1]}" in geometry(), f"the panel's strut did not make the window {size}")
        time.sleep(FILL_ENDS)
        shown = dict(line.split("=") for line in geometry().split())
        partial = os.path.join(output, "mutter-partial.png")
        x.screenshot(partial)
        subprocess.run(["mogrify", "-crop", f"{size[0]}x{size[1]}+{shown['X']}+{shown['Y']}", "+repage", partial],
                       check=True, timeout=60)
        diff = os.path.join(output, "mutter-difference.png")
        pixels = differing_pixels(partial, reference, diff)
        if pixels:
            fail(f"under mutter with a panel: {pixels} pixels differ from a full repaint (see {diff})")
        print(f"under mutter, a panel appearing during a year change: the screen equals a full repaint at "
              f"{size[0]}x{size[1]}")
    finally:
        if process is not None:
            stop(process)
        for helper in reversed(helpers):
            os.killpg(helper.pid, signal.SIGTERM)
            helper.wait(timeout=10)
        x.close()


def main():
    program, output = sys.argv[1], sys.argv[2]
    desktop = sys.argv[3] if len(sys.argv) > 3 else None
    if desktop == "mutter" and not all(shutil.which(tool) for tool in ("mutter", "tint2", "dbus-run-session", "xprop")):
        print("SKIP: mutter, tint2, dbus-run-session or xprop is not installed")
        sys.exit(77)
    os.makedirs(output, exist_ok=True)
    if desktop == "mutter":
        bare_server(program, output, CASES[:1])
        under_mutter(program, output, os.path.join(output, "1-full.png"))
    else:
        bare_server(program, output, CASES)
    print("PASS")


if __name__ == "__main__":
    main()
