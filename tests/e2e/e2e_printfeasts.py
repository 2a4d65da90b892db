#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The printed year 2101, where the Church's Julian days lie 14 days from the
civil ones: its legend lists the fixed feasts a day later than in this
century (Christmas on 8 January, beside the state holiday of 7 January), its
grid prints their days in the brown the key names, and every line of the
legend is printed in a colour the key explains. The fast days stand on the
tint the key names, the Church's days of them 14 days from the Julian ones
too. Read with pdftotext (the words and their boxes) and pdftoppm (the
colours inside and beside those boxes).

usage: e2e_printfeasts.py PROGRAM"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

YEAR = 2101
# The fixed feasts of 2101: their Julian days plus 14.
FEASTS = [("8 января", "Рождество Христово"), ("15 января", "Обрезание Господне"),
          ("20 января", "Крещение Господне"), ("16 февраля", "Сретение Господне"),
          ("8 апреля", "Благовещение Пресвятой Богородицы"), ("8 июля", "Рождество Иоанна Предтечи"),
          ("13 июля", "Святых первоверховных апостолов Петра и Павла"),
          ("20 августа", "Преображение Господне (Спас)"), ("29 августа", "Успение Пресвятой Богородицы"),
          ("12 сентября", "Усекновение главы Иоанна Предтечи"), ("22 сентября", "Рождество Пресвятой Богородицы"),
          ("28 сентября", "Воздвижение Креста Господня"), ("15 октября", "Покров Пресвятой Богородицы"),
          ("5 декабря", "Введение во храм Пресвятой Богородицы")]
MONTHS = ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
          "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"]
KEY = {"красный": (255, 0, 0), "синий": (0, 0, 255), "коричневый": (128, 64, 0)}
RESOLUTION = 144  # pixels per inch: two to a point
FAST_TINT = (232, 222, 246)
# Days of 2101 on the tint and off it: the Nativity fast's last day and
# Christmas after it, the Eve of Theophany and Theophany (a Thursday), a
# Wednesday of Svyatki, of Bright Week and after it, the Petrov fast's first
# and last days and the days beside them, the Dormition fast's ends, the
# Beheading, and the Nativity fast's first day and the day before it.
FAST_DAYS = [(1, 7, True), (1, 8, False), (1, 19, True), (1, 20, False), (1, 12, False), (4, 27, False),
             (5, 4, True), (6, 19, False), (6, 20, True), (7, 12, True), (8, 15, True), (8, 28, True),
             (8, 29, False), (9, 12, True), (11, 28, False), (11, 29, True)]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def words_of(path):
    """Every word of the first page (the year's) with its box in points."""
    xml = subprocess.run(["pdftotext", "-bbox", "-l", "1", path, "-"], capture_output=True, text=True, check=True).stdout
    pattern = r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>'
    return [(float(a), float(b), float(c), float(d), text) for a, b, c, d, text in re.findall(pattern, xml)]


class Page:
    def __init__(self, path):
        ppm = subprocess.run(["pdftoppm", "-r", str(RESOLUTION), "-l", "1", path], capture_output=True, check=True).stdout
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        self.width = int(match.group(1))
        self.data = ppm[match.end():]

    def pixel(self, x, y):
        """The colour at a point of the page, in points."""
        scale = RESOLUTION / 72
        i = 3 * (int(y * scale) * self.width + int(x * scale))
        return tuple(self.data[i:i + 3])

    def ink(self, box):
        """The colour of the darkest pixel inside a word's box."""
        scale = RESOLUTION / 72
        darkest = None
        for y in range(int(box[1] * scale), int(box[3] * scale) + 1):
            for x in range(int(box[0] * scale), int(box[2] * scale) + 1):
                i = 3 * (y * self.width + x)
                pixel = tuple(self.data[i:i + 3])
                if darkest is None or sum(pixel) < sum(darkest):
                    darkest = pixel
        return darkest


def named(colour):
    """The key's name for a printed colour, or None."""
    for name, (r, g, b) in KEY.items():
        if abs(colour[0] - r) < 40 and abs(colour[1] - g) < 40 and abs(colour[2] - b) < 40:
            return name
    return None


def main():
    program = os.path.abspath(sys.argv[1])
    for tool in ("pdftotext", "pdftoppm"):
        if not shutil.which(tool):
            print(f"SKIP: no {tool}")
            sys.exit(77)
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    with tempfile.TemporaryDirectory(prefix="zorelan-printfeasts-") as folder:
        path = os.path.join(folder, f"year{YEAR}.pdf")
        env.update(LC_ALL="ru_RU.UTF-8", TZ="UTC", XDG_RUNTIME_DIR=folder)
        result = subprocess.run([program, "--pdf", path, str(YEAR)], capture_output=True, text=True, timeout=60,
                                env=env)
        if result.returncode != 0:
            fail(f"--pdf: status {result.returncode}: {result.stderr}")
        layout = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True,
                                check=True).stdout
        for day, caption in FEASTS:
            if not re.search(rf"(^|\s){day}\s+{re.escape(caption)}", layout, re.M):
                fail(f"the legend has no {caption} on {day}")
        if not re.search(r"(^|\s)7 января\s+Рождество Христово", layout, re.M):
            fail("the state holiday of 7 January is gone")
        for name in KEY:
            if f"{name} —" not in layout:
                fail(f"the key does not name {name}")
        if "сиреневый фон — постные дни" not in layout:
            fail("the key does not name the fast days' tint")

        words = words_of(path)
        page = Page(path)
        # The grid: a month's day numbers stand below its name, in its slot.
        names = {text: box for *box, text in words if text in MONTHS}
        slot = (842 - 2 * 28) / 4

        def grid_box(month, day):
            name = names[MONTHS[month - 1]]
            middle = (name[0] + name[2]) / 2
            for *box, text in words:
                if text == str(day) and abs((box[0] + box[2]) / 2 - middle) < slot / 2 \
                        and name[3] < box[1] < name[3] + 80:
                    return box
            fail(f"no {day} in {MONTHS[month - 1]}")

        def grid_ink(month, day):
            return page.ink(grid_box(month, day))

        def tinted(colour):
            return all(abs(c - t) < 12 for c, t in zip(colour, FAST_TINT))

        for month, day, fast in FAST_DAYS:
            box = grid_box(month, day)
            # Left of the number, inside the tint where there is one.
            beside = page.pixel(box[0] - 1.5, (box[1] + box[3]) / 2)
            if tinted(beside) != fast:
                fail(f"{day} {MONTHS[month - 1]}: {beside} beside the number, "
                     f"{'not ' if fast else ''}the fast days' tint")
        fast_key = next(box for *box, text in words if text == "сиреневый")
        if not tinted(page.pixel(fast_key[0] - 1, (fast_key[1] + fast_key[3]) / 2)):
            fail("the key's fast days are not on the tint")

        expected = [(1, 7, "красный"), (1, 8, "коричневый"), (4, 8, "коричневый"), (12, 5, "коричневый"),
                    (8, 20, "коричневый"), (4, 24, "коричневый"),  # on a Saturday; Easter
                    (3, 22, "синий")]
        for month, day, colour in expected:
            if named(grid_ink(month, day)) != colour:
                fail(f"{day} {MONTHS[month - 1]} is printed in {grid_ink(month, day)}, not {colour}")
        if named(grid_ink(1, 11)) is not None:
            fail("Tuesday 11 January is printed in a colour of the key")

        # The legend: every date below its heading in a colour the key names.
        heading = next(box for *box, text in words if text == "Праздники,")
        key_top = next(box for *box, text in words if text == "красный")[1]
        dates = [box for *box, text in words if re.fullmatch(r"\d+", text) and heading[3] < box[1] < key_top]
        if len(dates) < 55:
            fail(f"the legend has {len(dates)} dates")
        for box in dates:
            if named(page.ink(box)) is None:
                fail(f"a legend line at {box} is printed in {page.ink(box)}, which the key does not name")
        herring = next(box for *box, text in words if text == "селёдки")
        if named(page.ink(herring)) != "красный":
            fail(f"День селёдки is printed in {page.ink(herring)}")
    print("PASS")


if __name__ == "__main__":
    main()
