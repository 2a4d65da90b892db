// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <Qt>
#include <optional>

namespace namedays {

constexpr int LinesRead = 366;      // a leap year's days; later lines are never looked at
constexpr int NamesStart = 7;       // 1-based position of the names in a line
constexpr int ShownLength = 1500;   // characters shown: positions 7 to 1506
constexpr int KeptLineLength = NamesStart - 1 + ShownLength; // nothing past 1506 is ever shown
// 366 lines of all that is shown take about 0.5 MB; reading stops here, so a
// huge file cannot hold start-up back.
constexpr qint64 ReadLimitBytes = 64 * 1024 * 1024;

constexpr double PrayerFontSize = 14;
constexpr double NamesFontSize = 16;

// `PrayerText`: two lines joined by CR LF; the second begins with a space.
QString prayerText();

// The line's first five characters read as dd.mm of `year`; none when they
// name no valid day of that year.
std::optional<QDate> lineDate(const QString &line, int year);

// What Label113 shows for a matched line: positions 7 to 1506, empty when the
// line is shorter than 7 characters.
QString namesCaption(const QString &todayNamesLine);

struct NameDayResult {
    QString NameLine;        // the line most recently read
    QString TodayNamesLine;  // the whole line that matched today, or empty
    bool matched = false;
};

// Looks `today` up in the name-day file: 366 reads, the last matching line
// wins. A missing or unreadable file, or a FIFO, a device or a folder in its
// place, matches nothing, at once.
NameDayResult readNameDays(const QString &path, QDate today);

// programFolder + "/Data/name.txt"; the file does not follow the current directory.
QString nameDayFilePath(const QString &programFolder);

// Label113 as the F10 swap sees it.
struct NamesLabelState {
    QString caption;
    double fontSize = 14.25;
};

// F10 down (and every repeat of it): the prayer at 14 pt. Other keys: nothing.
void keyDown(Qt::Key key, NamesLabelState &label);

// F10 up while the prayer shows: today's names at 16 pt, the same text start-up
// showed. Other keys, or a caption that is not the prayer: nothing.
void keyUp(Qt::Key key, NamesLabelState &label, const QString &todayNamesLine);

} // namespace namedays
