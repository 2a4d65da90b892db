// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: any bytes in the place of a user's YEAR.xml are either a
// year of the asked-for number or refused with a reason.
#include "calendar/workdayfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString error;
    const std::optional<calendar::WorkYear> year =
        calendar::parseWorkdayFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), 2028, error);
    if (year ? year->year() != 2028 || !error.isEmpty() : error.isEmpty() || error.contains(QLatin1Char('\n')))
        std::abort();
    // Every day of the year answers, moved dates within the year, a
    // non-working day names a decree the file listed.
    if (year) {
        for (QDate date(2028, 1, 1); date.year() == 2028; date = date.addDays(1)) {
            const calendar::WorkDay day = year->day(date);
            if (day.movedDate.isValid() && day.movedDate.year() != 2028)
                std::abort();
            if (day.kind == calendar::DayKind::NonWorkingDay && year->decree(day).isEmpty())
                std::abort();
        }
    }
    return 0;
}
