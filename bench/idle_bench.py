#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The idle calendar's watcher on a bare X server (its XSync source), and
prints the figures as JSON:

- waiting: `zorelan --idle 10` left alone for MEASURE_SECONDS after it has
  settled: its CPU seconds (user and system, from /proc) scaled to a minute,
  its wake-ups (voluntary context switches) in that time, and its resident
  and peak resident memory;
- showing: from the idle event to the calendar's first full-screen paint,
  RUNS times, against an ordinary start of the calendar from its launch to
  its first paint, RUNS times, in alternation. The watcher here starts the
  calendar that the bench measures (zorelan_bench window, with no music) in
  place of the program itself: a copy of zorelan-idle in a folder beside a
  "zorelan" that hands the moment of the idle event to it. The idle event is
  the last input (xdotool, sent at a known time) plus the minutes; the input
  reaches the server a moment after it is sent, so the figure errs long.

usage: bench/idle_bench.py [BUILD_DIR] [RUNS] [MEASURE_SECONDS]"""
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
from xsession import XServer  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
measure = int(sys.argv[3]) if len(sys.argv) > 3 else 60
bin_dir = os.path.abspath(os.path.join(build, "bin"))
TICKS = os.sysconf("SC_CLK_TCK")
# Short, so that the runs are quick; the watcher's path is the same at any length.
MINUTES = 0.05
SETTLE_SECONDS = 2


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def status(pid, key):
    with open(f"/proc/{pid}/status") as lines:
        return next(int(line.split()[1]) for line in lines if line.startswith(key + ":"))


def waiting(x):
    folder = tempfile.mkdtemp(prefix="zorelan-idle-bench-")
    watcher = subprocess.Popen([os.path.join(bin_dir, "zorelan"), "--idle", "10"], cwd=bin_dir,
                               env=x.env(XDG_RUNTIME_DIR=folder), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(SETTLE_SECONDS)
        cpu, switches = cpu_seconds(watcher.pid), status(watcher.pid, "voluntary_ctxt_switches")
        time.sleep(measure)
        return {
            "cpu_s_per_minute": round((cpu_seconds(watcher.pid) - cpu) * 60 / measure, 4),
            "wake_ups": status(watcher.pid, "voluntary_ctxt_switches") - switches,
            "measured_s": measure,
            "rss_kb": status(watcher.pid, "VmRSS"),
            "peak_rss_kb": status(watcher.pid, "VmHWM"),
        }
    finally:
        watcher.terminate()
        watcher.wait(timeout=10)
        shutil.rmtree(folder, ignore_errors=True)


def stand_in(folder):
    """A folder with the watcher and, as its calendar, the bench's window
    told the moment of the idle event."""
    shutil.copy2(os.path.join(bin_dir, "zorelan-idle"), folder)
    calendar = os.path.join(folder, "zorelan")
    with open(calendar, "w") as script:
        script.write(f'#!/bin/sh\nexec "{bin_dir}/zorelan_bench" window "$ZORELAN_IDLE_EVENT_NS" 1 1 '
                     f'> "{folder}/figures.json"\n')
    os.chmod(calendar, 0o755)
    os.symlink(os.path.join(bin_dir, "Data"), os.path.join(folder, "Data"))


def showing(x):
    folder = tempfile.mkdtemp(prefix="zorelan-idle-bench-")
    runtime = tempfile.mkdtemp(prefix="zorelan-idle-bench-run-")
    stand_in(folder)
    figures = os.path.join(folder, "figures.json")
    idle, ordinary = [], []
    try:
        for _ in range(runs):
            x.run("xdotool", "mousemove_relative", "--", "3", "3")
            event_ns = time.monotonic_ns() + int(MINUTES * 60e9)
            watcher = subprocess.Popen([os.path.join(folder, "zorelan-idle"), str(int(MINUTES * 60000)), "--no-music"],
                                       cwd=folder, env=x.env(XDG_RUNTIME_DIR=runtime,
                                                             ZORELAN_IDLE_EVENT_NS=str(event_ns)),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 30
            while not (os.path.exists(figures) and os.path.getsize(figures)) and time.monotonic() < deadline:
                time.sleep(0.1)
            watcher.terminate()
            watcher.wait(timeout=10)
            with open(figures) as out:
                idle.append(json.loads(out.read().strip().splitlines()[-1])["start_to_first_paint_ms"])
            os.remove(figures)

            out = subprocess.run([os.path.join(bin_dir, "zorelan_bench"), "window", str(time.monotonic_ns()), "1", "1"],
                                 cwd=folder, env=x.env(XDG_RUNTIME_DIR=runtime), capture_output=True, text=True,
                                 timeout=60)
            ordinary.append(json.loads(out.stdout.strip().splitlines()[-1])["start_to_first_paint_ms"])
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)
    return {
        "idle_event_to_first_paint_ms": round(statistics.median(idle), 1),
        "ordinary_start_to_first_paint_ms": round(statistics.median(ordinary), 1),
        "added_ms": round(statistics.median(idle) - statistics.median(ordinary), 1),
        "runs": runs,
        "all_idle_ms": idle,
        "all_ordinary_ms": ordinary,
    }


x = XServer(1024, 768)
try:
    print(json.dumps({"waiting": waiting(x), "showing": showing(x)}, indent=2))
finally:
    x.close()
