#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmark on a bare X server: the calendar window and a bare
frameless Qt window, alternately, several times, and prints the medians.

usage: bench/run_bench.py [BUILD_DIR] [RUNS] [IDLE_SECONDS]"""
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xsession import XServer  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
idle = int(sys.argv[3]) if len(sys.argv) > 3 else 30
program = os.path.abspath(os.path.join(build, "bin", "zorelan_bench"))

x = XServer(1024, 768)
results = {"window": [], "bare": []}
try:
    for _ in range(runs):
        for mode in ("bare", "window"):
            out = subprocess.run([program, mode, str(time.monotonic_ns()), str(idle)], env=x.env(),
                                 cwd=os.path.dirname(program), capture_output=True, text=True, timeout=idle + 60)
            results[mode].append(json.loads(out.stdout.strip().splitlines()[-1]))
finally:
    x.close()

keys = ["start_to_first_paint_ms", "show_to_first_paint_ms", "show_to_fills_done_ms", "peak_rss_kb", "idle_cpu_s_per_min",
        "idle_paints", "idle_pixels_per_paint"]
summary = {mode: {k: statistics.median(r[k] for r in rs) for k in keys} for mode, rs in results.items()}
summary["start_ratio"] = summary["window"]["start_to_first_paint_ms"] / summary["bare"]["start_to_first_paint_ms"]
print(json.dumps(summary, indent=2))
