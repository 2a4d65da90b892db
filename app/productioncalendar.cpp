// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/productioncalendar.h"

#include "app/problem.h"
#include "calendar/icalendar.h"
#include "calendar/workdayfile.h"
#include "system/savefile.h"

#include <QCoreApplication>

namespace app {

namespace {

// The years the program ships, in share/zorelan of the tree it runs from:
// the build's (the program in bin, the tests in tests), or the install's
// (the program in lib/zorelan).
QStringList shippedWorkdayFolders()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return {folder + QStringLiteral("/../share/zorelan/workdays"), folder + QStringLiteral("/../../share/zorelan/workdays")};
}

} // namespace

calendar::WorkYear loadProductionCalendar(int year)
{
    const calendar::LoadedWorkYear loaded = calendar::loadWorkYear(year, shippedWorkdayFolders());
    for (const QString &problem : loaded.problems)
        sayProblem(problem);
    return loaded.year;
}

sys::SaveResult writeICalendarFile(const QString &file, int year, const sys::Clock &clock, bool fasts)
{
    const QByteArray text = calendar::yearICalendar(loadProductionCalendar(year), clock.now(), fasts);
    return sys::saveWhole(file, [&text](QIODevice &out) { return out.write(text) == text.size(); });
}

} // namespace app
