#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""--ics FILE [YEAR] without a display, read by a real iCalendar parser
(python3-icalendar) and a real calendar client (khal): the year's holidays,
weekdays off, non-working days, worked weekend days, shortened days (a day
with several of these in one event with a category for each), church feasts
and naval days; before 2013 the state holidays the screen marks; the Church's
fasts and fast-free weeks as events of all their days, each Wednesday and
Friday fast a day of its own, and none with fasts=false in the settings; UIDs
the same on every run; DTSTAMP
from the program's clock; the user's YEAR.xml in its data folder replaces the
program's year, a bad one is one line on standard error; a file that cannot
be written is one line and status 1, and leaves nothing behind. --pdf's
second page holds the year's production calendar.

usage: e2e_ics.py PROGRAM"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

from e2e_print import fail, run
from pinned import faked_time

try:
    import icalendar
except ImportError:
    print("SKIP: python3-icalendar is not installed")
    sys.exit(77)

CATEGORIES = {"Праздник", "Выходной", "Нерабочий день", "Рабочий день", "Сокращённый день", "Церковный праздник",
              "Морской праздник"}
FAST_CATEGORIES = {"Пост", "Сплошная седмица"}
PINNED = "@2026-03-14 09:26:53"
STAMP = datetime.datetime(2026, 3, 14, 9, 26, 53, tzinfo=datetime.timezone.utc)

USER_2027 = """<?xml version="1.0" encoding="UTF-8"?>
<calendar year="2027" lang="ru" date="2026.09.01" country="ru">
  <holidays><holiday id="1" title="Новогодние каникулы"/></holidays>
  <days>
    <day d="01.01" t="1" h="1"/><day d="01.02" t="1" h="1"/><day d="01.03" t="1" h="1"/>
    <day d="01.04" t="1" h="1"/><day d="01.05" t="1" h="1"/><day d="01.06" t="1" h="1"/>
    <day d="01.07" t="1" h="1"/><day d="01.08" t="1" h="1"/>
    <day d="01.11" t="1" f="01.02"/>
    <day d="12.31" t="1" f="01.03"/>
    <day d="02.22" t="2"/><day d="11.13" t="3"/><day d="11.15" t="1" f="11.13"/>
  </days>
</calendar>
"""


NO_CONFIG = None  # an empty folder of the test's


def write_ics(program, path, *year, data_home=None, config_home=None):
    extra = faked_time(PINNED)
    # The user's own settings stay out of it: a folder with none, or the test's.
    extra.update(XDG_CONFIG_HOME=config_home or NO_CONFIG)
    if data_home:
        extra.update(XDG_DATA_HOME=data_home, XDG_DATA_DIRS=os.path.join(data_home, "none"))
    return run(program, "--ics", path, *year, extra=extra)


def events(path):
    with open(path, "rb") as file:
        calendar = icalendar.Calendar.from_ical(file.read())
    if str(calendar["VERSION"]) != "2.0" or not str(calendar["PRODID"]):
        fail(f"{path}: VERSION {calendar.get('VERSION')!r}, PRODID {calendar.get('PRODID')!r}")
    found = {}
    for event in calendar.walk("VEVENT"):
        categories = [str(category) for category in event["CATEGORIES"].cats]
        fast = len(categories) == 1 and categories[0] in FAST_CATEGORIES
        if not categories or (not fast and any(category not in CATEGORIES for category in categories)):
            fail(f"{event['SUMMARY']}: categories {categories}")
        if event["DTSTAMP"].dt != STAMP:
            fail(f"{event['SUMMARY']}: DTSTAMP {event['DTSTAMP'].dt}, not the clock's {STAMP}")
        start, end = event["DTSTART"].dt, event["DTEND"].dt
        day = datetime.timedelta(days=1)
        if isinstance(start, datetime.datetime) or end - start < day or (not fast and end - start != day):
            fail(f"{event['SUMMARY']}: not whole days: {start} to {end}")
        uid = str(event["UID"])
        if uid in found:
            fail(f"UID {uid} twice")
        found[uid] = (start, ",".join(categories), str(event["SUMMARY"]))
    return calendar, found


def fast_periods(path):
    """The fasts and fast-free weeks: (first day, last day, category, summary),
    in date order."""
    with open(path, "rb") as file:
        calendar = icalendar.Calendar.from_ical(file.read())
    return sorted((event["DTSTART"].dt, event["DTEND"].dt - datetime.timedelta(days=1),
                   str(event["CATEGORIES"].cats[0]), str(event["SUMMARY"]))
                  for event in calendar.walk("VEVENT") if str(event["CATEGORIES"].cats[0]) in FAST_CATEGORIES)


def check_fasts_2027(path):
    """2027's periods, by hand from Pascha on 2 May and the Julian days plus
    13; every other Wednesday and Friday a fast of its own, Theophany none."""
    d = datetime.date
    periods = fast_periods(path)
    expected = [
        (d(2026, 11, 28), d(2027, 1, 6), "Пост", "Рождественский пост"),
        (d(2027, 1, 7), d(2027, 1, 17), "Сплошная седмица", "Сплошная седмица"),
        (d(2027, 1, 18), d(2027, 1, 18), "Пост", "Крещенский сочельник"),
        (d(2027, 2, 21), d(2027, 2, 27), "Сплошная седмица", "Сплошная седмица"),
        (d(2027, 3, 8), d(2027, 3, 14), "Сплошная седмица", "Сырная седмица"),
        (d(2027, 3, 15), d(2027, 5, 1), "Пост", "Великий пост"),
        (d(2027, 5, 3), d(2027, 5, 8), "Сплошная седмица", "Сплошная седмица"),
        (d(2027, 6, 21), d(2027, 6, 27), "Сплошная седмица", "Сплошная седмица"),
        (d(2027, 6, 28), d(2027, 7, 11), "Пост", "Петров пост"),
        (d(2027, 8, 14), d(2027, 8, 27), "Пост", "Успенский пост"),
        (d(2027, 9, 11), d(2027, 9, 11), "Пост", "Усекновение главы Иоанна Предтечи"),
        (d(2027, 9, 27), d(2027, 9, 27), "Пост", "Воздвижение Креста Господня"),
        (d(2027, 11, 28), d(2028, 1, 6), "Пост", "Рождественский пост"),
    ]
    named = [period for period in periods if period[3] != "Постный день"]
    if named != expected:
        fail(f"2027's fasts: {named}")
    covered = {first + datetime.timedelta(days=i) for first, last, _, _ in named
               for i in range((last - first).days + 1)}
    weekly = [d(2027, 1, 1) + datetime.timedelta(days=i) for i in range(365)]
    weekly = [day for day in weekly if day.isoweekday() in (3, 5) and day not in covered and day != d(2027, 1, 19)]
    listed = [first for first, last, category, summary in periods if summary == "Постный день"]
    if listed != weekly or any(p[0] != p[1] or p[2] != "Пост" for p in periods if p[3] == "Постный день"):
        fail(f"2027's Wednesday and Friday fasts: {sorted(set(listed) ^ set(weekly))} differ")
    for before, after in zip(periods, periods[1:]):
        if before[1] >= after[0]:
            fail(f"{before} and {after} share a day")


def has(found, day, category, summary):
    if (day, category, summary) not in found.values():
        fail(f"no {category} {summary!r} on {day}: {sorted(v for v in found.values() if v[0] == day)}")


def khal_reads(folder, path, day, summary):
    config = os.path.join(folder, "khal.conf")
    with open(config, "w") as file:
        file.write(f"[calendars]\n[[zorelan]]\npath = {os.path.join(folder, 'vdir')}\ntype = calendar\n"
                   "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                   "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n")
    os.makedirs(os.path.join(folder, "vdir"), exist_ok=True)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "khal-data"),
               XDG_CACHE_HOME=os.path.join(folder, "khal-cache"), LC_ALL="C.UTF-8", TZ="UTC")
    subprocess.run(["khal", "-c", config, "import", "--batch", "-a", "zorelan", path], env=env, check=True,
                   capture_output=True)
    listed = subprocess.run(["khal", "-c", config, "list", day, "1d"], env=env, check=True, capture_output=True,
                            text=True).stdout
    if summary not in listed:
        fail(f"khal lists for {day}: {listed!r}")


def main():
    program = os.path.abspath(sys.argv[1])
    d = datetime.date
    global NO_CONFIG
    with tempfile.TemporaryDirectory(prefix="zorelan-ics-") as folder:
        NO_CONFIG = os.path.join(folder, "no-config")
        os.mkdir(NO_CONFIG)
        path = os.path.join(folder, "2026.ics")
        result = write_ics(program, path, "2026")
        if result.returncode != 0:
            fail(f"--ics: status {result.returncode}: {result.stderr}")
        with open(path, "rb") as file:
            lines = file.read().split(b"\r\n")
        if lines[-1] != b"" or any(b"\n" in line or len(line) > 75 for line in lines):
            fail("the lines are not folded at 75 octets, each ended by CR LF")
        calendar, found = events(path)
        has(found, d(2026, 9, 8), "Морской праздник", "Праздник Новороссийского военно-морского района")
        if "2026" not in str(calendar.get("X-WR-CALNAME", "")) or "2026" not in str(calendar.get("NAME", "")):
            fail(f"the calendar's name: {calendar.get('X-WR-CALNAME')!r}")
        has(found, d(2026, 1, 2), "Праздник", "Новогодние каникулы")
        has(found, d(2026, 1, 7), "Праздник", "Рождество Христово")
        has(found, d(2026, 1, 7), "Церковный праздник", "Рождество Христово")
        has(found, d(2026, 1, 9), "Выходной", "Выходной день (перенесён с 3 января)")
        has(found, d(2026, 12, 31), "Выходной", "Выходной день (перенесён с 4 января)")
        has(found, d(2026, 11, 3), "Сокращённый день", "Сокращённый рабочий день")
        has(found, d(2026, 7, 26), "Морской праздник", "День Военно-Морского Флота")
        has(found, d(2026, 4, 12), "Церковный праздник", "Пасха")
        if any(v[1] == "Рабочий день" for v in found.values()):
            fail("2026 has no worked weekend day")

        # The same run again: the same file, UIDs and all.
        again = os.path.join(folder, "again.ics")
        write_ics(program, again, "2026")
        with open(path, "rb") as first, open(again, "rb") as second:
            if first.read() != second.read():
                fail("two runs at the same time wrote different files")

        path = os.path.join(folder, "2024.ics")
        write_ics(program, path, "2024")
        _, found = events(path)
        has(found, d(2024, 11, 2), "Рабочий день,Сокращённый день",
            "Рабочий день (выходной перенесён на 30 апреля); Сокращённый рабочий день")
        has(found, d(2024, 12, 28), "Рабочий день", "Рабочий день (выходной перенесён на 30 декабря)")
        khal_reads(folder, path, "2024-11-02", "Рабочий день (выходной перенесён на 30 апреля)")

        # The President's non-working days have a category of their own.
        path = os.path.join(folder, "2020.ics")
        write_ics(program, path, "2020")
        _, found = events(path)
        has(found, d(2020, 3, 30), "Нерабочий день", "Нерабочий день (указ Президента от 25.03.2020 № 206)")
        has(found, d(2020, 5, 7), "Нерабочий день", "Нерабочий день (указ Президента от 28.04.2020 № 294)")

        # Before 2013 the marks the screen shows: the state holidays and the naval days.
        path = os.path.join(folder, "2012.ics")
        write_ics(program, path, "2012")
        _, found = events(path)
        has(found, d(2012, 1, 1), "Праздник", "День тельняшки; Новый год")
        has(found, d(2012, 11, 4), "Праздник", "День народного единства")
        has(found, d(2012, 1, 10), "Морской праздник", "День инженер-механика")
        if any(v[1] in ("Выходной", "Рабочий день", "Сокращённый день") for v in found.values()):
            fail("2012 has days off of a production calendar it has not got")

        # The user's 2027 replaces the program's; a bad file is reported and ignored.
        data_home = os.path.join(folder, "data")
        workdays = os.path.join(data_home, "zorelan", "workdays")
        os.makedirs(workdays)
        with open(os.path.join(workdays, "2027.xml"), "w") as file:
            file.write(USER_2027)
        path = os.path.join(folder, "2027.ics")
        result = write_ics(program, path, "2027", data_home=data_home)
        said = [line for line in result.stderr.splitlines() if line.startswith("zorelan: ")]
        if result.returncode != 0 or said:
            fail(f"the user's 2027: status {result.returncode}, {result.stderr!r}")
        calendar, found = events(path)
        check_fasts_2027(path)
        khal_reads(folder, path, "2027-04-07", "Великий пост")
        has(found, d(2027, 1, 11), "Выходной", "Выходной день (перенесён с 2 января)")
        has(found, d(2027, 11, 13), "Рабочий день", "Рабочий день (выходной перенесён на 15 ноября)")
        if "DESCRIPTION" in calendar:
            fail("a year with the user's data still says its decree is not known")
        with open(os.path.join(workdays, "2027.xml"), "w") as file:
            file.write(USER_2027.replace('d="11.13"', 'd="13.11"'))
        result = write_ics(program, path, "2027", data_home=data_home)
        said = [line for line in result.stderr.splitlines() if line.startswith("zorelan: ")]
        if result.returncode != 0 or len(said) != 1 or "2027.xml" not in said[0]:
            fail(f"a bad 2027.xml: status {result.returncode}, {result.stderr!r}")
        calendar, found = events(path)
        has(found, d(2027, 5, 3), "Выходной", "Выходной день (перенесён с 1 мая)")
        if "не известно" not in str(calendar.get("DESCRIPTION", "")):
            fail(f"2027 by the rules alone does not say its decree is missing: {calendar.get('DESCRIPTION')!r}")

        # fasts=false in the user's settings leaves the fasts out, and the rest in.
        config_home = os.path.join(folder, "config")
        os.makedirs(os.path.join(config_home, "zorelan"))
        with open(os.path.join(config_home, "zorelan", "zorelan.conf"), "w") as file:
            file.write("[General]\nfasts=false\n")
        result = write_ics(program, path, "2027", config_home=config_home)
        if result.returncode != 0 or "zorelan: " in result.stderr:
            fail(f"fasts=false: status {result.returncode}, {result.stderr!r}")
        _, found = events(path)
        if fast_periods(path):
            fail(f"fasts=false still writes {len(fast_periods(path))} fasts")
        has(found, d(2027, 5, 2), "Церковный праздник", "Пасха")

        # The printed year's production calendar, with the published 2026 norms.
        pdf = os.path.join(folder, "2026.pdf")
        result = run(program, "--pdf", pdf, "2026")
        table = subprocess.run(["pdftotext", "-layout", "-f", "2", pdf, "-"], capture_output=True, text=True,
                               check=True).stdout.split()
        for row in (["Январь", "31", "15", "16", "120", "108", "72"], ["Год", "365", "247", "118", "1972", "1774,4", "1181,6"]):
            at = table.index(row[0]) if row[0] in table else -1
            if at < 0 or table[at:at + len(row)] != row:
                fail(f"the printed production calendar has no row {row}")
        if "1466" not in table:
            fail("the printed production calendar does not cite its decree")
        pdf = os.path.join(folder, "2020.pdf")
        run(program, "--pdf", pdf, "2020")
        page = subprocess.run(["pdftotext", "-layout", "-f", "2", pdf, "-"], capture_output=True, text=True,
                              check=True).stdout
        if "1979" not in page.split() or "206" not in page or "учтены как рабочие" not in page:
            fail(f"the printed 2020 lacks its norm, its decrees or the line on the non-working days: {page!r}")

        # Nowhere to write: one line, status 1, nothing left behind.
        blocker = os.path.join(folder, "a-file")
        with open(blocker, "w") as file:
            file.write("x")
        before = sorted(os.listdir(folder))
        result = write_ics(program, os.path.join(blocker, "year.ics"))
        said = [line for line in result.stderr.splitlines() if line.startswith("zorelan: ")]
        if result.returncode != 1 or len(said) != 1:
            fail(f"an unwritable file: status {result.returncode}, {result.stderr!r}")
        if sorted(os.listdir(folder)) != before:
            fail(f"a failed write left {set(os.listdir(folder)) - set(before)}")
    print("PASS")


if __name__ == "__main__":
    if not shutil.which("khal"):
        print("SKIP: khal is not installed")
        sys.exit(77)
    main()
