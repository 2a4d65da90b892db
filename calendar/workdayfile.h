// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/workdays.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace calendar {

// A production calendar in the common XML form, as the program's own years
// and a user's files hold it (data/README.md):
//   <calendar year="2027" …>
//     <decrees><decree n="206" title="указ Президента от 25.03.2020 № 206"/>…</decrees>
//     <days><day d="MM.DD" t="1" f="MM.DD"/>…</days>
//   </calendar>
// t="1" a day off (f: the date it moved from), t="2" a shortened day, t="3" a
// working day, t="4" a non-working day by the decree numbered n (s="1": its
// norm is one hour shorter). The <decrees> list is optional. It must be for
// `year`, written as plain digits. Nothing, and the reason in `error` (one
// line, Russian), when it is not.
std::optional<WorkYear> parseWorkdayFile(const QByteArray &bytes, int year, QString &error);

struct LoadedWorkYear {
    WorkYear year;
    // One line per file that was found and ignored: "PATH: reason".
    QStringList problems;
};

// The year from the first good zorelan/workdays/YEAR.xml in the user's and
// the system's data folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS), then in
// `programFolders` (the workdays folders the program ships). Past the last
// year any of these folders holds a file for, the Labour Code's rules; before
// it, a year without a good file is unknown.
LoadedWorkYear loadWorkYear(int year, const QStringList &programFolders);

} // namespace calendar
