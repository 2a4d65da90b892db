#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up of the real program under a bare X server, watched from outside:
twenty starts at once give one window and nineteen quick ends; a lock that
cannot be made is said in one line and the calendar starts anyway; a
display that does not answer is said in one line with its name, status 1;
and a table of start-up files that are FIFOs, folders, devices,
unreadable, truncated or huge never holds the window back.

usage: e2e_startup.py PROGRAM"""
import itertools
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from startup import Started, fail
from xsession import XServer

# A hang, not a slow machine, is what these catch; the times are printed.
SHOWS_WITHIN = 5
ENDS_WITHIN = 5

FILES = ["Data/velmar.jpg", "Data/name.txt", "muz/velmar.mp3"]
KINDS = ["FIFO", "folder", "device", "unreadable", "truncated", "huge"]


def twenty_at_once(x, program):
    runs = [Started(x, program) for _ in range(20)]
    deadline = time.monotonic() + ENDS_WITHIN
    while sum(run.process.poll() is None for run in runs) > 1 and time.monotonic() < deadline:
        time.sleep(0.005)
    ended = [run for run in runs if run.process.poll() is not None]
    lifetimes = sorted(time.monotonic() - run.started for run in ended)
    if len(ended) != 19:
        fail(f"{len(ended)} of twenty starts ended, not nineteen")
    if any(run.process.returncode != 0 for run in ended):
        said = [run.process.stderr.read() for run in ended if run.process.returncode != 0]
        fail(f"a second start ended with {[run.process.returncode for run in ended]}: {said}")
    survivor = next(run for run in runs if run.process.poll() is None)
    survivor.wait_shown()
    if sum(len(run.windows()) for run in runs) != 1:
        fail("more than one window")
    print(f"twenty at once: the nineteen others ended within {lifetimes[-1] * 1000:.0f} ms "
          f"(median {statistics.median(lifetimes) * 1000:.0f} ms, as seen from here)")
    survivor.key_and_wait("q")


def unusable_lock(x, program):
    lock = os.path.join(x.runtime, "zorelan.lock")
    os.mkdir(lock)
    try:
        run = Started(x, program)
        run.wait_shown()
        said = [line for line in run.key_and_wait("q").splitlines() if line.startswith("zorelan:")]
        if len(said) != 1 or lock not in said[0]:
            fail(f"no one clear line about the lock: {said}")
        print(f"a folder in the lock's place: {said[0]}")
    finally:
        os.rmdir(lock)


# The environment's changes, and what the one line must name.
NO_DISPLAY = [
    ("DISPLAY unset", {"DISPLAY": None, "QT_QPA_PLATFORM": None}, "DISPLAY"),
    ("no server on the display", {"DISPLAY": ":65000", "QT_QPA_PLATFORM": None}, "«:65000»"),
    ("X asked for, no server", {"DISPLAY": ":65000"}, "«:65000»"),
    ("Wayland asked for, no compositor", {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-none"},
     "wayland-none"),
]


def no_display(x, program):
    # The calendar and the settings window alike.
    for options, (case, changes, named) in itertools.product([[], ["--settings"]], NO_DISPLAY):
        env = x.env()
        for name, value in changes.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        run = subprocess.run([program, *options], cwd=os.path.dirname(program), env=env, capture_output=True,
                             text=True, timeout=ENDS_WITHIN)
        said = [line for line in run.stderr.splitlines() if line.strip()]
        if run.returncode != 1 or len(said) != 1 or not said[0].startswith("zorelan:") or named not in said[0]:
            fail(f"{case} {options}: status {run.returncode}, said {said}, not one line naming {named} and status 1")
        print(f"{case} {options}: {said[0]}")


def spoil(path, kind, original):
    os.remove(path)
    if kind == "FIFO":
        os.mkfifo(path)
    elif kind == "folder":
        os.mkdir(path)
    elif kind == "device":
        os.symlink("/dev/zero", path)
    elif kind == "unreadable":
        os.symlink(os.path.basename(path), path)  # a link to itself: no one can read it
    elif kind == "truncated":
        with open(path, "wb") as file:
            file.write(original[: len(original) // 2])
    elif kind == "huge":
        with open(path, "wb") as file:
            file.write(original)
            file.truncate(8 << 30)  # 8 GB that take no room on the disk


def restore(path, original):
    if os.path.isdir(path) and not os.path.islink(path):
        os.rmdir(path)
    else:
        os.remove(path)
    with open(path, "wb") as file:
        file.write(original)


def start_up_files(x, program):
    # A copy of the program with its folders, whose files each case spoils.
    folder = tempfile.mkdtemp(prefix="zorelan-files-")
    try:
        copy = os.path.join(folder, "zorelan")
        shutil.copy2(program, copy)
        for name in ("Data", "muz"):
            shutil.copytree(os.path.join(os.path.dirname(program), name), os.path.join(folder, name))
        times = []
        for relative in FILES:
            path = os.path.join(folder, relative)
            with open(path, "rb") as file:
                original = file.read()
            for kind in KINDS:
                spoil(path, kind, original)
                run = Started(x, copy, cwd=folder)
                shown = run.wait_shown(SHOWS_WITHIN)
                run.key_and_wait("q", ENDS_WITHIN)
                times.append((shown, f"{relative} {kind}"))
                restore(path, original)
        slowest = max(times)
        print(f"start-up files: {len(times)} cases, windows shown within {slowest[0] * 1000:.0f} ms "
              f"(slowest: {slowest[1]}), median {statistics.median(t for t, _ in times) * 1000:.0f} ms")
    finally:
        shutil.rmtree(folder)


def main():
    program = sys.argv[1]
    x = XServer(1024, 768)
    try:
        twenty_at_once(x, program)
        unusable_lock(x, program)
        no_display(x, program)
        start_up_files(x, program)
        print("PASS")
    finally:
        x.close()


if __name__ == "__main__":
    main()
