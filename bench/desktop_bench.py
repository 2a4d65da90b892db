#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up under a real desktop: a bare full-screen Qt window, the plain-Qt
window of 547 QLabels over a JPEG and the calendar without music, started in
turn STARTS times each under DESKTOP (a name of tests/e2e/desktops.py) at 1920
by 1080, and the medians of the time
from the process start to the end of the first paint that covers the whole
screen, as one line of JSON. run_bench.py runs it, under a session bus of its
own, and as another user than root where the desktop asks for it.

usage: bench/desktop_bench.py BUILD_DIR DESKTOP STARTS"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
from desktops import DESKTOPS  # noqa: E402

build, name, starts = sys.argv[1], sys.argv[2], int(sys.argv[3])
bin_dir = os.path.abspath(os.path.join(build, "bin"))
program = os.path.join(bin_dir, "zorelan_bench")
# The program's Data, and no music.
folder = tempfile.mkdtemp(prefix="zorelan-bench-")
os.symlink(os.path.join(bin_dir, "Data"), os.path.join(folder, "Data"))
figures = {"bare": [], "labels": [], "window": []}
desktop = DESKTOPS[name]["start"]()
try:
    for _ in range(starts):
        for mode, runs in figures.items():
            out = subprocess.run([program, mode, str(time.monotonic_ns()), "1", "1"], env=desktop.env(),
                                 cwd=folder, capture_output=True, text=True, timeout=60)
            painted = json.loads(out.stdout.strip().splitlines()[-1])["start_to_full_screen_paint_ms"]
            if painted <= 0:
                sys.exit(f"{mode}: no paint at the screen's size under {name}")
            runs.append(painted)
finally:
    desktop.close()
    shutil.rmtree(folder, ignore_errors=True)
summary = {mode: statistics.median(runs) for mode, runs in figures.items()}
summary["start_ratio"] = round(summary["window"] / summary["bare"], 3)
summary["labels_ratio"] = round(summary["labels"] / summary["bare"], 3)
print(json.dumps(summary))
