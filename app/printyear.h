// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/savefile.h"

#include <QFont>
#include <QString>

namespace app {

// A font of the printed page: the design's family as the screen shows it.
QFont printFont(const char *family, qreal points, bool bold, bool italic = false);

// Writes the year view of `year` to `file` as one landscape A4 page of PDF:
// the twelve months with their weekends and holiday marks as the grid shows
// them (no today mark) and the fast days on a light tint, and a legend of the
// year's holidays and church feasts, Easter and the feasts that move with it
// included. Whole or not at all; nothing new is left under its name when it
// fails.
sys::SaveResult writeYearPdf(const QString &file, int year);

} // namespace app
