// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/workdays.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace calendar {

// A production calendar in the common XML form:
//   <calendar year="2027" …><days><day d="MM.DD" t="1" f="MM.DD"/>…</days></calendar>
// t="1" a day off (f: the date it moved from), t="2" a shortened day, t="3"
// a working day. It must be for `year`. Nothing, and the reason in `error`
// (one line, Russian), when it is not.
std::optional<WorkYear> parseWorkdayFile(const QByteArray &bytes, int year, QString &error);

struct LoadedWorkYear {
    WorkYear year;
    // One line per file that was found and ignored: "PATH: reason".
    QStringList problems;
};

// The year from the first good zorelan/workdays/YEAR.xml in the user's and
// the system's data folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS), else from
// the decree table and the rules. No file is opened where there is none.
LoadedWorkYear loadWorkYear(int year);

} // namespace calendar
