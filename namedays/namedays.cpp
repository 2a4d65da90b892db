// SPDX-License-Identifier: GPL-3.0-or-later
#include "namedays.h"

#include "runtime/dates.h"
#include "runtime/textfile.h"

namespace namedays {

QString prayerText()
{
    return QStringLiteral("Моли Бога о мне, святой угодниче Божий (имя), яко аз")
        + QStringLiteral("\r\n")
        + QStringLiteral(" усердно к тебе прибегаю, скорому помощнику и молитвеннику о душе моей");
}

std::optional<QDate> lineDate(const QString &line, int year)
{
    return runtime::dayMonthDate(QStringView(line).left(5), year);
}

QString namesCaption(const QString &todayNamesLine)
{
    return todayNamesLine.mid(NamesStart - 1, ShownLength);
}

NameDayResult readNameDays(const QString &path, QDate today)
{
    NameDayResult result;
    // Lines are cut where nothing of them could be shown, so a file that is
    // one huge line is never held whole.
    runtime::AnsiLineReader reader(KeptLineLength, ReadLimitBytes);
    if (!reader.open(path))
        return result;
    for (int pass = 0; pass < LinesRead; ++pass) {
        // At end of file the read leaves NameLine as it was, and the test
        // below repeats with the same outcome.
        reader.readLine(result.NameLine);
        const std::optional<QDate> date = lineDate(result.NameLine, today.year());
        if (date && *date == today) {
            result.TodayNamesLine = result.NameLine;
            result.matched = true;
        }
    }
    reader.close();
    return result;
}

QString nameDayFilePath(const QString &programFolder)
{
    return programFolder + QStringLiteral("/Data/name.txt");
}

void keyDown(Qt::Key key, NamesLabelState &label)
{
    if (key != Qt::Key_F10)
        return;
    label.caption = prayerText();
    label.fontSize = PrayerFontSize;
}

void keyUp(Qt::Key key, NamesLabelState &label, const QString &todayNamesLine)
{
    if (key != Qt::Key_F10 || label.caption != prayerText())
        return;
    label.caption = namesCaption(todayNamesLine);
    label.fontSize = NamesFontSize;
}

} // namespace namedays
