#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The days off on screen, read through the accessibility bus: on 10 February
2026 the weekdays off, the shortened days and the month names' norms carry
their tooltips, each month name's its heading first; PageUp and PageDown
bring a worked Saturday of 2024, a naval day that is also a day off and the
President's non-working days in 2020, and 2027's January whose decree is not
known yet. On 9 January 2026 today's cell says so first, then that it is a
day off.

usage: e2e_workdays.py PROGRAM
Run under dbus-run-session, so that the accessibility bus is our own."""
import sys

from pinned import PinnedProgram, fail, until

PINNED = "@2026-02-10 10:00:00"
NORM_2026_JANUARY = "15 рабочих дней, 16 выходных и праздничных; 120 часов при 40-часовой неделе"


def described(run, description):
    return sorted(c.name for c in run.labels() if c.description == description)


def expect(run, description, names, what):
    until(lambda: described(run, description) == sorted(names),
          f"{what}: {description!r} describes {described(run, description)}, not {names}", timeout=10)


def main():
    program = sys.argv[1]
    with PinnedProgram(program, PINNED, 1024, 768) as run:
        # A day's fast or fast-free week is its last line: the Nativity fast to
        # 6 January, Svyatki from the 7th, the Petrov fast from 8 June 2026.
        expect(run, "Выходной день (перенесён с 3 января)\nСплошная седмица", ["пятница, 9 января 2026 г."], "2026")
        expect(run, "Выходной день (перенесён с 4 января)\nРождественский пост", ["четверг, 31 декабря 2026 г."],
               "2026")
        expect(run, "Выходной день (перенесён с 9 мая)", ["понедельник, 11 мая 2026 г."], "2026")
        expect(run, "Новогодние каникулы\nРождественский пост",
               [f"{weekday}, {day} января 2026 г." for weekday, day in
                [("пятница", 2), ("суббота", 3), ("воскресенье", 4), ("понедельник", 5), ("вторник", 6)]], "2026")
        expect(run, "Новогодние каникулы\nСплошная седмица", ["четверг, 8 января 2026 г."], "2026")
        expect(run, "Сокращённый рабочий день", ["четверг, 30 апреля 2026 г.", "вторник, 3 ноября 2026 г."], "2026")
        expect(run, "Сокращённый рабочий день\nПостный день", ["пятница, 8 мая 2026 г."], "2026")
        expect(run, "Сокращённый рабочий день\nПетров пост", ["четверг, 11 июня 2026 г."], "2026")
        # The month's table bears its name too, without a description.
        names = [c for c in run.controls() if c.name == "Январь" and c.description]
        lines = names[0].description.split("\n") if len(names) == 1 else []
        if lines[:2] != ["Январь 2026", NORM_2026_JANUARY] or len(lines) != 3 or "щелчок" not in lines[2]:
            fail(f"January's name is described as {[c.description for c in names]}")
        may = next(c for c in run.controls() if c.name == "Май" and c.description)
        if may.description != "Май 2026\n19 рабочих дней, 12 выходных и праздничных; 151 час при 40-часовой неделе":
            fail(f"May's name is described as {may.description!r}")

        wid = run.x.run("xdotool", "search", "--pid", str(run.pid)).stdout.split()[-1]

        def key(name, times=1):
            for _ in range(times):
                run.x.run("xdotool", "key", "--window", wid, name)

        key("Next")
        until(lambda: "Постановление о переносе выходных дней 2027 года ещё не известно"
              in next(c for c in run.controls() if c.name == "Январь" and c.description).description.split("\n"),
              "2027's January name never said its decree is not known")
        expect(run, "Выходной день (перенесён с 1 мая)\nСплошная седмица", ["понедельник, 3 мая 2027 г."], "2027")

        key("Prior", 3)
        expect(run, "Рабочий день (выходной перенесён на 30 апреля)\nСокращённый рабочий день",
               ["суббота, 2 ноября 2024 г."], "2024")
        key("Prior", 4)
        expect(run, "День водолаза\nВыходной день (перенесён с 5 января)", ["вторник, 5 мая 2020 г."], "2020")
        # Pascha on 19 April 2020: Lent from 2 March, the Petrov fast from 15 June.
        expect(run, "Нерабочий день (указ Президента от 25.03.2020 № 206)\nВеликий пост",
               [f"{weekday}, {day} 2020 г." for weekday, day in
                [("понедельник", "30 марта"), ("вторник", "31 марта"), ("среда", "1 апреля"), ("четверг", "2 апреля"),
                 ("пятница", "3 апреля")]], "2020")
        expect(run, "Нерабочий день (указ Президента от 01.06.2020 № 354)\nПетров пост", ["среда, 1 июля 2020 г."],
               "2020")

    with PinnedProgram(program, "@2026-01-09 10:00:00", 1024, 768) as run:
        expect(run, "Сегодня 09.01.2026\nВыходной день (перенесён с 3 января)\nСплошная седмица",
               ["пятница, 9 января 2026 г."],
               "today, 9 January 2026")
    print("PASS")


if __name__ == "__main__":
    main()
