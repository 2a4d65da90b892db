// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/workyear.h"

#include "calendar/icalendar.h"
#include "calendar/workdayfile.h"
#include "app/problem.h"
#include "system/savefile.h"

namespace app {

calendar::WorkYear shownWorkYear(int year)
{
    const calendar::LoadedWorkYear loaded = calendar::loadWorkYear(year);
    for (const QString &problem : loaded.problems)
        sayProblem(problem);
    return loaded.year;
}

sys::SaveResult writeYearICalendar(const QString &file, int year, const sys::Clock &clock)
{
    const QByteArray text = calendar::yearICalendar(shownWorkYear(year), clock.now());
    return sys::saveWhole(file, [&text](QIODevice &out) { return out.write(text) == text.size(); });
}

} // namespace app
