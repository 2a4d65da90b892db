#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Installs the build into a temporary prefix, validates the desktop entry, the
metainfo (with the machine's own AppStream) and the copyright file there, and
starts the installed launcher from an unrelated folder under a bare X server on
a pinned date: the window must cover the screen, show the day's names from the
installed name-day file and the installed background picture, and close on a
key.

usage: install_test.py BUILD_DIR
Run under dbus-run-session, so that the accessibility bus is our own."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from debian import copyright  # python3-debian

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from pinned import PinnedProgram, fail  # noqa: E402

# A bare point of the screen where the day picture and the design picture differ.
BARE_POINT = (560, 470)


def pixel(path, point):
    out = subprocess.run(["convert", path, "-format", f"%[fx:int(255*p{{{point[0]},{point[1]}}}.r)],"
                          f"%[fx:int(255*p{{{point[0]},{point[1]}}}.g)],%[fx:int(255*p{{{point[0]},{point[1]}}}.b)]",
                          "info:"], capture_output=True, text=True, check=True).stdout
    return [int(v) for v in out.split(",")]


def names_of(name_file, day_month):
    with open(name_file, "rb") as lines:
        for line in lines.read().decode("cp1251").split("\r\n"):
            if line.startswith(day_month):
                return line[6:1506]
    fail(f"no line for {day_month} in {name_file}")


SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def read_copyright(path):
    with open(path, encoding="utf-8") as lines:
        try:
            return copyright.Copyright(lines, strict=True)
        except (copyright.Error, ValueError) as error:
            fail(f"{path} is not a machine-readable copyright file: {error}")


def source_files():
    """The source tree's files as paths from its root, build trees left out."""
    for folder, subfolders, names in os.walk(SOURCE):
        subfolders[:] = [d for d in subfolders
                         if d != ".git" and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
        for name in names:
            yield os.path.relpath(os.path.join(folder, name), SOURCE)


def check_copyright(path):
    """The package's copyright file is in the machine-readable format, has the
    text of each licence it names, and gives every source file the licence
    that the source tree's own licence map (.reuse/dep5) gives it."""
    installed = read_copyright(path)
    texts = {paragraph.license.synopsis for paragraph in installed.all_license_paragraphs()}
    for paragraph in installed.all_files_paragraphs():
        if not paragraph.license.text and paragraph.license.synopsis not in texts:
            fail(f"{path}: no text for the licence {paragraph.license.synopsis} of {' '.join(paragraph.files)}")
    source = read_copyright(os.path.join(SOURCE, ".reuse", "dep5"))
    for name in source_files():
        packaged, mapped = (c.find_files_paragraph(name) for c in (installed, source))
        if mapped is not None and (packaged is None or packaged.license.synopsis != mapped.license.synopsis):
            fail(f"{path} gives {name} the licence {packaged and packaged.license.synopsis}, "
                 f".reuse/dep5 {mapped.license.synopsis}")


def main():
    build = sys.argv[1]
    prefix = tempfile.mkdtemp(prefix="zorelan-prefix-")
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        expected = ["bin/zorelan", "lib/zorelan/zorelan", "lib/zorelan/zorelan-idle", "lib/zorelan/Data/name.txt", "lib/zorelan/Data/velmar.jpg", "lib/zorelan/pictures/velmar-1080.jpg",
                    "lib/zorelan/muz/velmar.mp3", "share/applications/ru.zorelan.Zorelan.desktop",
                    "share/metainfo/ru.zorelan.Zorelan.metainfo.xml", "share/doc/zorelan/copyright"]
        expected += [f"share/icons/hicolor/{n}x{n}/apps/zorelan.png" for n in (16, 24, 32, 48, 64, 128, 256, 512)]
        for path in expected:
            if not os.path.isfile(os.path.join(prefix, path)):
                fail(f"{path} was not installed")

        for command in (["desktop-file-validate", f"{prefix}/share/applications/ru.zorelan.Zorelan.desktop"],
                        ["appstreamcli", "validate", "--no-net", "--explain",
                         f"{prefix}/share/metainfo/ru.zorelan.Zorelan.metainfo.xml"]):
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode != 0:
                fail(f"{' '.join(command)}:\n{result.stdout}{result.stderr}")
        check_copyright(f"{prefix}/share/doc/zorelan/copyright")

        # Started through the launcher from an unrelated folder, as a menu
        # would; the launcher execs the program, so the window has its process id.
        with PinnedProgram(f"{prefix}/bin/zorelan", "@2026-01-07 10:30:00", 1024, 768, cwd="/") as run:
            ids = run.x.run("xdotool", "search", "--onlyvisible", "--pid", str(run.pid)).stdout.split()
            if not ids:
                fail("the installed program showed no window")
            geometry = run.x.run("xdotool", "getwindowgeometry", "--shell", ids[0]).stdout
            if "WIDTH=1024" not in geometry or "HEIGHT=768" not in geometry:
                fail(f"the window does not cover the screen: {geometry}")

            expected = names_of(f"{prefix}/lib/zorelan/Data/name.txt", "07.01")
            names = [c.name for c in run.controls() if c.description == "Выбор шрифта - щелчком мышки"]
            if names != [expected]:
                fail(f"the names of 7 January are not shown: {names}")

            time.sleep(0.5)  # the first paint
            shot = os.path.join(prefix, "shot.png")
            run.x.screenshot(shot)
            shown, picture = pixel(shot, BARE_POINT), pixel(f"{prefix}/lib/zorelan/Data/velmar.jpg", BARE_POINT)
            if any(abs(a - b) > 10 for a, b in zip(shown, picture)):
                fail(f"the installed background picture is not shown: {shown} against {picture}")

            run.x.run("xdotool", "key", "--window", ids[0], "Escape")
            run.wait_closed("Escape")
        print("PASS")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main()
