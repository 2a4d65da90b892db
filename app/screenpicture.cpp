// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screenpicture.h"

#include "calendar/monthgrid.h"

namespace app {

QImage screenPicture(Environment environment, QSize size, int year)
{
    Form1 form(std::move(environment));
    // The layout follows the window's size.
    form.resize(size);
    form.prepareScreen();
    if (year != form.shownYear())
        form.showYear(year);
    // The fills run to their end at once: no timer ticks here.
    for (int month = 1; month <= 12; ++month) {
        for (int tick = 0; tick < calendar::CellCount; ++tick)
            form.fillTick(month);
    }
    form.Timer13();
    return form.grab().toImage();
}

} // namespace app
