#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on the screens people have, checked from outside.

- On the design's own 1024 by 768 screen, on a day whose names fit one line,
  the screen equals the reference picture (golden/1024x768-2027-01-07.png).
- On a table of screens, on a day with one of the longest name lists, every
  label and picture lies inside the screen, no two labels that show text
  overlap, the icon stays clear of the title lines, and each month's cells
  keep their design order.
- When the screen changes its size under the running program, the window
  covers the new screen and the corner pictures follow.

usage: e2e_screens.py PROGRAM GOLDEN.png OUTPUT_FOLDER
Run under dbus-run-session, so that the accessibility bus is our own."""
import os
import re
import subprocess
import sys
import time

import pyatspi

from pinned import PinnedProgram, fail, until
from xsession import NestedXServer

# Labels and pictures in the design's order: the panels first (a name, seven
# weekday headers and 37 cells each), then the centre labels and pictures.
PANEL_CONTROLS = 1 + 7 + 37
MONTHS = 12
# Reference and screenshot differ only by antialiasing noise: a channel may
# differ by up to 6%, and at most 0.05% of the pixels (393 of 786432) by more.
# The clock runs, so its rectangle is left out.
CHANNEL_FUZZ = "6%"
MOST_DIFFERENT_PIXELS = 393

SCREENS = [
    # width, height, Qt scale factor
    (640, 480, 1),
    (800, 600, 1),
    (1366, 768, 1),
    (1920, 1080, 1),
    (2560, 1440, 1),
    (3840, 2160, 1),
    (3840, 2160, 2),
]


def extents(control):
    """The control's rectangle on the screen; None for an empty day cell,
    which the bridge shows without one."""
    try:
        component = control.queryComponent()
    except NotImplementedError:
        if control.name:
            fail(f"{control.name!r} has no place on the screen")
        return None
    e = component.getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def inside(box, width, height):
    x, y, w, h = box
    return x >= 0 and y >= 0 and x + w <= width and y + h <= height


def filled(run):
    # The date line comes with February's first fill tick; all twelve fills
    # end some milliseconds later. (A day cell's name is its date from the
    # start, so the names tell nothing of the fill.)
    until(lambda: any(re.fullmatch(r"\d\d\.\d\d\.\d{4}", c.name) for c in run.controls()),
          "the fill never finished", timeout=10)
    time.sleep(0.5)


def day_of(cell):
    """The day a cell's name dates ("вторник, 16 марта 2027 г.")."""
    return int(cell.name.split()[1])


def golden(program, reference, out):
    with PinnedProgram(program, "@2027-01-07 10:30:00", 1024, 768) as run:
        filled(run)
        until(lambda: "Рождество Христово" in [c.name for c in run.controls()], "the banner never named the feast")
        time.sleep(0.5)
        shot = os.path.join(out, "e2e_screens_1024x768.png")
        run.x.screenshot(shot)
        clock = next(c for c in run.controls() if c.name.count(":") == 2)
        x, y, w, h = extents(clock)
        masked = []
        for path in (reference, shot):
            target = os.path.join(out, "masked_" + os.path.basename(path))
            subprocess.run(["convert", path, "-fill", "black", "-draw",
                            f"rectangle {x},{y} {x + w},{y + h}", target], check=True)
            masked.append(target)
        compare = subprocess.run(["compare", "-metric", "AE", "-fuzz", CHANNEL_FUZZ, *masked, "null:"],
                                 capture_output=True, text=True)
        different = int(float(compare.stderr.split()[0]))
        if different > MOST_DIFFERENT_PIXELS:
            fail(f"1024x768 differs from the reference in {different} pixels (see {shot})")
        print(f"1024x768: {different} pixels beyond {CHANNEL_FUZZ} of the reference")


def check_layout(run, width, height, what):
    controls = run.labels()
    boxes = [(c, extents(c)) for c in controls]
    for control, box in boxes:
        if box and control.getState().contains(pyatspi.STATE_SHOWING) and not inside(box, width, height):
            fail(f"{what}: {control.name!r} at {box} is not inside the screen")
    texts = [(c, box) for c, box in boxes if box and c.getRole() != pyatspi.ROLE_IMAGE and c.name]
    for i, (a, abox) in enumerate(texts):
        for b, bbox in texts[i + 1:]:
            if overlap(abox, bbox):
                fail(f"{what}: {a.name[:40]!r} {abox} overlaps {b.name[:40]!r} {bbox}")
    title = [box for c, box in texts if c.name.startswith("Зорелан — морской")]
    hint = [box for c, box in texts if c.name.startswith("Любая клавиша")]
    icon = [box for c, box in boxes if c.name == "Спас Нерукотворный"]
    if not (title and hint and icon):
        fail(f"{what}: the title lines or the icon are missing")
    if overlap(icon[0], title[0]) or overlap(icon[0], hint[0]):
        fail(f"{what}: the icon covers the title lines")
    # Each month's days: down the weekdays, then across the weeks.
    for month in range(MONTHS):
        cells = boxes[month * PANEL_CONTROLS + 8:(month + 1) * PANEL_CONTROLS]
        days = [(k, box) for k, (c, box) in enumerate(cells) if c.name]
        if [day_of(c) for c, box in cells if c.name] != list(range(1, len(days) + 1)):
            fail(f"{what}: month {month + 1} does not hold its days in order")
        for (pk, (px, py, _, _)), (k, (x, y, _, _)) in zip(days, days[1:]):
            if (x <= px) if k // 7 != pk // 7 else (y <= py):
                fail(f"{what}: month {month + 1}, cell {k} is out of the design order")


def screens(program, out):
    for width, height, factor in SCREENS:
        what = f"{width}x{height}" + (f" at scale {factor}" if factor != 1 else "")
        # 20 November: some 690 characters of names.
        with PinnedProgram(program, "@2027-11-20 10:30:00", width, height, QT_SCALE_FACTOR=str(factor)) as run:
            filled(run)
            check_layout(run, width, height, what)
            run.x.screenshot(os.path.join(out, f"e2e_screens_{width}x{height}x{factor}.png"))
        print(f"{what}: inside the screen, nothing overlapping")


def follows_the_screen(program):
    server = NestedXServer(1024, 768)
    with PinnedProgram(program, "@2027-11-20 10:30:00", 1024, 768, server=server) as run:
        filled(run)
        ship = lambda: next(c for c in run.controls() if c.name.startswith("Отбуксируй"))
        for width, height in [(1280, 1024), (800, 600)]:
            result = server.resize(width, height)
            if result.returncode != 0:
                fail(f"xrandr -s {width}x{height}: {result.stderr}")

            def follows():
                x, y, w, h = extents(ship())
                return abs(x + w - width) <= 1 and abs(y + h - height) <= 1

            until(follows, f"the ship did not follow the screen to {width}x{height}")
            check_layout(run, width, height, f"resized to {width}x{height}")
        print("follows the screen: 1024x768 → 1280x1024 → 800x600")


def main():
    program, reference, out = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(out, exist_ok=True)
    golden(program, reference, out)
    screens(program, out)
    follows_the_screen(program)
    print("PASS")


if __name__ == "__main__":
    main()
