// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screenpicture.h"

#include "app/design.h"
#include "calendar/monthgrid.h"

namespace app {

namespace {

// What belongs to today and to the open window leaves the picture; the year
// takes the date line's place.
void showAsWallPicture(Form1 &form, int year)
{
    for (int number : {design::HintLabel, design::ClockLabel, design::BannerLabel, design::NamesLabel,
                       design::ShownYearLabel})
        form.label(number).setVisible(false);
    runtime::Label &date = form.label(design::DateLabel);
    date.setCaption(QString::fromUtf8(design::ShownYearCaption).arg(year));
    date.setLeft(design::CanvasWidth / 2 - date.width() / 2);
}

} // namespace

QImage screenPicture(Environment environment, QSize size, std::optional<int> year)
{
    Form1 form(std::move(environment));
    // The layout follows the window's size.
    form.resize(size);
    form.prepareScreen();
    if (year && *year != form.shownYear())
        form.showYear(*year);
    // The fills run to their end at once: no timer ticks here.
    for (int month = 1; month <= 12; ++month) {
        for (int tick = 0; tick < calendar::CellCount; ++tick)
            form.fillTick(month);
    }
    form.Timer13();
    if (year)
        showAsWallPicture(form, *year);
    return form.grab().toImage();
}

} // namespace app
