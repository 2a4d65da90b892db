#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The command line, run as a person would on a machine without a display:
--pdf writes one landscape A4 page whose text holds the twelve month names,
the year and that year's Easter, and which pdftoppm renders with the red and
blue marks; --png writes a 1920 by 1080 picture of the screen; a relative
FILE counts from where the launcher was started; --help lists every option,
--version prints the name and version;
an unknown option or a bad year is a one-line error with status 2, a file
that cannot be written (a full device, a folder, a full disk, another user's
link in a shared folder) a line with the reason and status 1 that leaves no
file behind and the old file as it was.

usage: e2e_print.py PROGRAM"""
import os
import re
import resource
import signal
import struct
import subprocess
import sys
import tempfile

MONTHS = ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
          "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"]
# Orthodox Easter, from published tables.
EASTER = {1900: "22 апреля", 2027: "2 мая", 2028: "16 апреля"}


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def run(program, *arguments, cwd=None, extra=None, preexec_fn=None):
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ZORELAN_CALLER_DIR")}
    # A runtime folder of its own: Qt makes one in /tmp for a folder that is
    # anyone's, and leaves it there.
    with tempfile.TemporaryDirectory(prefix="zorelan-print-runtime-") as runtime:
        env.update(LC_ALL="ru_RU.UTF-8", TZ="UTC", XDG_RUNTIME_DIR=runtime, **(extra or {}))
        return subprocess.run([program, *arguments], capture_output=True, text=True, timeout=60, cwd=cwd, env=env,
                              preexec_fn=preexec_fn)


def small_disk():
    """Files may grow to 8 KB only, as on a full disk: the size limit, with
    the signal that would end the program ignored, so that the write fails.
    The iCalendar file of a year is about 18 KB, the page 46 KB."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (8 * 1024, resource.RLIM_INFINITY))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


def read(path):
    with open(path, "rb") as file:
        return file.read()


def check_unwritable(program, folder):
    """A write that fails is one line naming the file and the reason, and
    status 1; nothing is left under the name, and what stood there (a device,
    a folder, the old file, the file another user's link points at) stays as
    it was."""
    os.mkdir(os.path.join(folder, "a folder"))
    old = os.path.join(folder, "old file")
    shared = os.path.join(folder, "shared")
    os.mkdir(shared)
    os.chmod(shared, 0o1777)
    theirs = os.path.join(shared, "link")
    os.symlink(old, theirs)
    # Root plays the other user who left the link; another user cannot.
    foreign = os.geteuid() == 0
    if foreign:
        os.lchown(theirs, 65534, 65534)
    too_large = "файл слишком велик"
    cases = [("/dev/full", None, "это устройство"),
             (os.path.join(folder, "no", "such", "folder.pdf"), None, "нет такого файла или каталога"),
             (os.path.join(folder, "a folder"), None, "это каталог"),
             (os.path.join(folder, "small disk"), small_disk, too_large),
             (old, small_disk, too_large)]
    if foreign:
        cases.append((theirs, None, "это символическая ссылка другого пользователя"))
    for option in ("--pdf", "--png", "--ics"):
        for path, preexec_fn, reason in cases:
            with open(old, "wb") as file:
                file.write(b"the old content")
            before = sorted(os.listdir(folder)), sorted(os.listdir(shared))
            result = run(program, option, path, cwd=folder, preexec_fn=preexec_fn)
            # Qt may warn of the locale beside it; the program says one line.
            said = [line for line in result.stderr.splitlines() if line.startswith("zorelan: ")]
            if result.returncode != 1 or said != [f"zorelan: не удалось записать {path}: {reason}"]:
                fail(f"{option} {path}: status {result.returncode}, {result.stderr!r}")
            if (sorted(os.listdir(folder)), sorted(os.listdir(shared))) != before:
                fail(f"{option} {path} left {sorted(set(os.listdir(folder)) - set(before[0]))}")
            if read(old) != b"the old content":
                fail(f"{option} {path} changed the old file to {len(read(old))} bytes")


def marked_pixels(ppm):
    """Counts of clearly red and clearly blue pixels of a binary PPM."""
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    width, height = int(match.group(1)), int(match.group(2))
    data = ppm[match.end():]
    red = blue = 0
    for i in range(0, width * height * 3, 3):
        r, g, b = data[i], data[i + 1], data[i + 2]
        if r > 200 and g < 80 and b < 80:
            red += 1
        elif b > 200 and r < 80 and g < 80:
            blue += 1
    return width, height, red, blue


def check_pdf(program, folder, year):
    path = os.path.join(folder, f"year{year}.pdf")
    result = run(program, "--pdf", path, str(year), cwd=folder)
    if result.returncode != 0:
        fail(f"--pdf {year}: status {result.returncode}: {result.stderr}")
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    # From 2013 on a second page holds the production calendar.
    pages = 2 if year >= 2013 else 1
    if not re.search(rf"Pages:\s+{pages}\n", info) or "842 x 595 pts (A4)" not in info:
        fail(f"--pdf {year} is not {pages} landscape A4 page(s):\n{info}")
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout
    for month in MONTHS:
        if month not in text:
            fail(f"--pdf {year}: no {month}")
    if str(year) not in text:
        fail(f"--pdf {year}: the year is missing")
    if not re.search(rf"(^|\s){EASTER[year]}\s+Пасха\b", text, re.M):
        fail(f"--pdf {year}: Easter is not on {EASTER[year]}")
    ppm = subprocess.run(["pdftoppm", "-r", "60", "-l", "1", path], capture_output=True, check=True).stdout
    width, height, red, blue = marked_pixels(ppm)
    if (width, height) != (702, 496) or red < 600 or blue < 600:
        fail(f"--pdf {year} renders as {width}x{height} with {red} red and {blue} blue pixels")


def png_size(path):
    with open(path, "rb") as picture:
        header = picture.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is no PNG")
    return struct.unpack(">II", header[16:24])


def main():
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="zorelan-print-") as folder:
        for year in EASTER:
            check_pdf(program, folder, year)

        # A relative FILE counts from where the launcher was started, not
        # from the program's folder it moves into.
        started = os.path.join(folder, "started")
        os.mkdir(started)
        result = run(program, "--png", "screen.png", "2028", cwd=os.path.dirname(program),
                     extra={"ZORELAN_CALLER_DIR": started})
        picture = os.path.join(started, "screen.png")
        if result.returncode != 0 or not os.path.exists(picture):
            fail(f"--png: status {result.returncode}, {result.stderr}")
        if png_size(picture) != (1920, 1080):
            fail(f"--png wrote a picture of {png_size(picture)}")
        colours = subprocess.run(["identify", "-format", "%k", picture], capture_output=True, text=True,
                                 check=True).stdout
        if int(colours) < 1000:
            fail(f"--png wrote a picture of {colours} colours only")

        check_unwritable(program, folder)

    result = run(program, "--help")
    if result.returncode != 0:
        fail(f"--help: status {result.returncode}")
    for option in ("--help", "--version", "--pdf FILE [YEAR]", "--png FILE [YEAR]", "--ics FILE [YEAR]"):
        if option not in result.stdout:
            fail(f"--help does not list {option}:\n{result.stdout}")
    result = run(program, "--version")
    if result.returncode != 0 or not re.fullmatch(r"Зорелан \d+\.\d+\.\d+\n", result.stdout):
        fail(f"--version: status {result.returncode}, {result.stdout!r}")
    for arguments in (["--bogus"], ["-x"], ["stray"], ["--pdf"], ["--pdf", "a.pdf", "1899"], ["--png", "a.png", "2500"],
                      ["--pdf", "a.pdf", "--png", "b.png"], ["--pdf", "a.pdf", "20x7"]):
        result = run(program, *arguments)
        lines = result.stderr.strip().splitlines()
        if result.returncode != 2 or len(lines) != 1 or not lines[0].startswith("zorelan: "):
            fail(f"{arguments}: status {result.returncode}, {result.stderr!r}")
    print("PASS")


if __name__ == "__main__":
    main()
