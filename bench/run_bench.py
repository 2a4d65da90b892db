#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmark on a bare X server: a bare full-screen Qt window and the
calendar window without music, with the shipped tune, with the tune's MIDI
source as a user's MIDI file, and after a short tune has ended, in turn,
several times, and prints the medians.

usage: bench/run_bench.py [BUILD_DIR] [RUNS] [MEASURE_SECONDS] [SCREENS]

SCREENS (default 1920x1080,2560x1440,3840x2160) are further screen sizes on
which the bare window, the plain-Qt window and the calendar without music
start in turn, 3 x RUNS times each in short runs, for the start-up and the
memory of the scaled layout: there a start takes one of two paths some
milliseconds apart, by how soon the kernel has the large pages, and the
median of a few starts falls on either.

Each case also starts 3 x RUNS times more for a short run: the start-up
figures (to the first paint, the fill) spread more from run to run than the
minute figures, and are the medians of all the starts. The plain-Qt window
(547 QLabels over the shipped JPEG, the yardstick the calendar's first paint
is held to) starts in the short runs only.

Then start-up under two real desktops, mutter on X and sway on Wayland, with
a panel or bar: the time to the first full-screen paint of the calendar
against the bare full-screen window under the same desktop, 3 x RUNS starts
each (bench/desktop_bench.py); a desktop not installed is left out.

Sound goes to SDL's disk driver writing to /dev/null, which takes it at the
pace of playing as a sound card would.

The real program then starts in the "window" and "tune" cases and is ended
by SIGTERM once settled: the time from the signal to its end."""
import atexit
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import wave

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
from desktops import DESKTOPS, as_nobody, copy_into, nobody_folder  # noqa: E402
from xsession import XServer  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
measure = int(sys.argv[3]) if len(sys.argv) > 3 else 30
screens = [tuple(map(int, size.split("x")))
           for size in (sys.argv[4] if len(sys.argv) > 4 else "1920x1080,2560x1440,3840x2160").split(",") if size]
bin_dir = os.path.abspath(os.path.join(build, "bin"))
program = os.path.join(bin_dir, "zorelan_bench")
# The fills and the start of the music are over by then, and the short tune
# of the "ended" case has played and its output closed.
SETTLE_SECONDS = 3


def write_tone(path, seconds):
    """A quiet 440 Hz tone, 22.05 kHz stereo, as a WAV file."""
    rate = 22050
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = bytearray()
        for i in range(int(seconds * rate)):
            sample = int(8000 * ((i * 440 * 2 // rate) % 2 * 2 - 1))
            frames += struct.pack("<hh", sample, sample)
        out.writeframes(bytes(frames))


def current_folder(music):
    """A current directory with the program's Data and the given muz file."""
    folder = tempfile.mkdtemp(prefix="zorelan-bench-")
    os.symlink(os.path.join(bin_dir, "Data"), os.path.join(folder, "Data"))
    if music:
        os.mkdir(os.path.join(folder, "muz"))
        name, make = music
        make(os.path.join(folder, "muz", name))
    return folder


cases = {
    "bare": ("bare", None),
    "window": ("window", None),
    "tune": ("window", ("velmar.mp3", lambda p: os.symlink(os.path.join(bin_dir, "muz", "velmar.mp3"), p))),
    "midi": ("window", ("velmar.mid", lambda p: os.symlink(os.path.join(root, "tools", "music", "velmar.mid"), p))),
    "ended": ("window", ("velmar.wav", lambda p: write_tone(p, 1))),
}
# Started in the short runs only: the yardstick of the first paint.
short_cases = {"labels": ("labels", None)}
folders = {name: current_folder(music) for name, (_, music) in {**cases, **short_cases}.items()}
folders_screens = {name: current_folder(None) for name in ("bare", "labels", "window")}
# Gone however the run ends, a failed or a stopped one included: SIGTERM
# ends it as an error does, closing its X server on the way.
atexit.register(lambda: [shutil.rmtree(folder, ignore_errors=True)
                         for folder in (*folders.values(), *folders_screens.values())])
signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))

x = XServer(1024, 768)
results = {name: [] for name in cases}
starts = {name: [] for name in {**cases, **short_cases}}
try:
    env = x.env(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
    for settle, seconds, rounds, into, which in ((SETTLE_SECONDS, measure, runs, results, cases),
                                                 (1, 1, 3 * runs, starts, {**cases, **short_cases})):
        for _ in range(rounds):
            for name, (mode, _) in which.items():
                out = subprocess.run([program, mode, str(time.monotonic_ns()), str(settle), str(seconds)],
                                     env=env, cwd=folders[name], capture_output=True, text=True,
                                     timeout=settle + seconds + 60)
                into[name].append(json.loads(out.stdout.strip().splitlines()[-1]))
finally:
    x.close()

start_keys = ["to_main_ms", "application_ms", "build_ms", "load_ms", "start_to_first_paint_ms", "show_to_first_paint_ms",
              "show_to_fills_done_ms", "first_paint_to_fills_done_ms"]
minute_keys = ["peak_rss_kb", "cpu_s_per_min", "wakeups_per_min", "paints", "pixels_per_paint"]
summary = {name: {**{k: statistics.median(r[k] for r in rs + starts[name]) for k in start_keys},
                  **{k: statistics.median(r[k] for r in rs) for k in minute_keys}}
           for name, rs in results.items()}
summary["labels"] = {k: statistics.median(r[k] for r in starts["labels"])
                     for k in ["start_to_first_paint_ms", "build_ms", "show_to_first_paint_ms", "peak_rss_kb"]}
bare = summary["bare"]["start_to_first_paint_ms"]
for name in (*cases, "labels"):
    summary[name]["start_ratio"] = round(summary[name]["start_to_first_paint_ms"] / bare, 3)

# The close: from SIGTERM to the end of the real program, with the music
# playing and without.
close_cases = ("window", "tune")
closes = {name: [] for name in close_cases}
x = XServer(1024, 768)
try:
    env = x.env(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
    for _ in range(runs):
        for name in close_cases:
            started = subprocess.Popen([os.path.join(bin_dir, "zorelan")], env=env, cwd=folders[name],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(SETTLE_SECONDS)
            sent = time.monotonic()
            started.send_signal(signal.SIGTERM)
            started.wait(timeout=60)
            closes[name].append((time.monotonic() - sent) * 1000)
finally:
    x.close()
for name in close_cases:
    summary[name]["sigterm_to_exit_ms"] = round(statistics.median(closes[name]), 1)

# The scaled layout on larger screens: start-up against the bare window at the
# same size, and memory against the calendar on the design's screen.
screen_keys = ["start_to_first_paint_ms", "first_paint_to_fills_done_ms", "peak_rss_kb"]
summary["screens"] = {}
for width, height in screens:
    x = XServer(width, height)
    sized = {"bare": [], "labels": [], "window": []}
    try:
        for _ in range(3 * runs):
            for name in sized:
                mode = name
                out = subprocess.run([program, mode, str(time.monotonic_ns()), "1", "1"],
                                     env=x.env(), cwd=folders_screens[name], capture_output=True, text=True,
                                     timeout=60)
                sized[name].append(json.loads(out.stdout.strip().splitlines()[-1]))
    finally:
        x.close()
    figures = {name: {k: statistics.median(r[k] for r in rs) for k in screen_keys} for name, rs in sized.items()}
    figures["start_ratio"] = round(figures["window"]["start_to_first_paint_ms"]
                                   / figures["bare"]["start_to_first_paint_ms"], 3)
    figures["labels_ratio"] = round(figures["labels"]["start_to_first_paint_ms"]
                                    / figures["bare"]["start_to_first_paint_ms"], 3)
    figures["memory_over_design_screen_mb"] = round(
        (figures["window"]["peak_rss_kb"] - summary["window"]["peak_rss_kb"]) / 1024, 1)
    figures["two_screen_frames_mb"] = round(2 * width * height * 4 / 1024 / 1024, 1)
    summary["screens"][f"{width}x{height}"] = figures

# Under the desktops: each started by desktop_bench.py on a session bus of its
# own, as another user than root where the desktop asks for it.
summary["desktops"] = {}
for name in ("gnome_x11", "sway"):
    desktop = DESKTOPS[name]
    if not all(shutil.which(tool) for tool in desktop["tools"]):
        continue
    with nobody_folder() as (folder, env):
        if desktop.get("unprivileged") and os.geteuid() == 0:
            # From copies the user can read.
            copy_into(folder, os.path.join(root, "tests", "e2e"), "tests/e2e", ["golden"])
            script = copy_into(folder, os.path.join(root, "bench", "desktop_bench.py"), "bench/desktop_bench.py")
            copied_bin = copy_into(folder, bin_dir, "build/bin", ["zorelan", "muz"])
            command = as_nobody(["dbus-run-session", "--", sys.executable, script, os.path.dirname(copied_bin),
                                 name, str(3 * runs)])
        else:
            command = ["dbus-run-session", "--", sys.executable, os.path.join(root, "bench", "desktop_bench.py"),
                       os.path.abspath(build), name, str(3 * runs)]
        out = subprocess.run(command, env=env, cwd=folder, capture_output=True, text=True, check=True, timeout=600)
    summary["desktops"][name] = json.loads(out.stdout.strip().splitlines()[-1])
print(json.dumps(summary, indent=2))
