// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/icalendar.h"

#include "calendar/feasts.h"
#include "calendar/workdaymarks.h"

#include <QTimeZone>

namespace calendar {

namespace {

// Writes a year as calendar text in one pass over its dates. A date can give up to three events,
// in this order: its work-day kind, its church feast, its naval day. Each event's UID joins the
// date and the category, so a category must occur at most once per date. Free text goes through
// escaped, and every content line through addLine, which converts it to UTF-8, folds it and ends
// it with CRLF.
struct Category {
    const char *name;  // CATEGORIES
    const char *uid;   // the UID's part that tells two events of one day apart
};

constexpr Category HolidayCategory{"Праздник", "holiday"};
constexpr Category DayOffCategory{"Выходной", "day-off"};
constexpr Category WorkingDayCategory{"Рабочий день", "working-day"};
constexpr Category ShortenedCategory{"Сокращённый день", "shortened-day"};
constexpr Category ChurchCategory{"Церковный праздник", "church-feast"};
constexpr Category NavalCategory{"Морской праздник", "naval-day"};

// RFC 5545 3.3.11: a backslash, a semicolon, a comma and a line break are escaped.
QString escaped(QString text)
{
    // The backslash must go first: the later replacements insert backslashes of their own, which
    // would otherwise be doubled. "a;b" has to end as "a\;b", not "a\\;b".
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char(';'), QLatin1String("\\;"));
    text.replace(QLatin1Char(','), QLatin1String("\\,"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

// A content line folded at 75 octets, never inside a UTF-8 character (RFC 5545 3.1).
void addLine(QByteArray &out, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    qsizetype start = 0;
    qsizetype limit = 75;
    while (bytes.size() - start > limit) {
        qsizetype end = start + limit;
        // A byte of the form 10xxxxxx continues a character, so the cut moves back to that
        // character's first byte. If a two-byte letter occupies offsets 74 and 75, the cut moves
        // from 75 to 74 and the first line carries 74 octets.
        while ((static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        out += bytes.mid(start, end - start);
        out += "\r\n ";
        start = end;
        limit = 74;  // the leading space counts
    }
    out += bytes.mid(start);
    out += "\r\n";
}

QString dateText(QDate date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

void addEvent(QByteArray &out, QDate date, const Category &category, const QString &summary, const QString &stamp)
{
    addLine(out, QStringLiteral("BEGIN:VEVENT"));
    addLine(out, QStringLiteral("UID:%1-%2@zorelan").arg(dateText(date), QLatin1String(category.uid)));
    addLine(out, QStringLiteral("DTSTAMP:") + stamp);
    addLine(out, QStringLiteral("DTSTART;VALUE=DATE:") + dateText(date));
    // DTEND is exclusive, so a one-day event ends on the next date: one on 20251231 ends on
    // 20260101.
    addLine(out, QStringLiteral("DTEND;VALUE=DATE:") + dateText(date.addDays(1)));
    addLine(out, QStringLiteral("SUMMARY:") + escaped(summary));
    addLine(out, QStringLiteral("CATEGORIES:") + escaped(QString::fromUtf8(category.name)));
    addLine(out, QStringLiteral("TRANSP:TRANSPARENT"));
    addLine(out, QStringLiteral("END:VEVENT"));
}

// The naval days of the holiday marks: the blue ones, July's on their Sundays.
QString navalDayName(QDate date)
{
    // The first blue mark wins and the rest are dropped, which keeps the naval UID unique for the
    // date. Red marks and the colourless April mark are passed over.
    for (const HolidayMark *mark : holidayMarksOn(date)) {
        if (mark->hasColour && mark->colour == runtime::Blue)
            return markToolTip(*mark, date.year());
    }
    return {};
}

void addWorkDayEvent(QByteArray &out, QDate date, const WorkDay &day, const QString &stamp)
{
    QString text = workDayText(day);
    // Joins a multi-line text into one summary line. This runs before addEvent escapes it, so the
    // semicolon put in here is written as "\;".
    text.replace(QLatin1Char('\n'), QLatin1String("; "));
    switch (day.kind) {
    case DayKind::Holiday:
        // A holiday is summarised by its name alone; the other kinds use the work-day text.
        addEvent(out, date, HolidayCategory, holidayName(date.month(), date.day()), stamp);
        break;
    case DayKind::MovedDayOff:
        addEvent(out, date, DayOffCategory, text, stamp);
        break;
    case DayKind::WorkingWeekend:
        addEvent(out, date, WorkingDayCategory, text, stamp);
        break;
    case DayKind::ShortenedDay:
        addEvent(out, date, ShortenedCategory, text, stamp);
        break;
    // These kinds give no event, so ordinary days stay out of the calendar.
    case DayKind::WorkingDay:
    case DayKind::DayOff:
        break;
    }
}

} // namespace

QByteArray yearICalendar(const WorkYear &year, const QDateTime &stamp)
{
    // The Z is literal text in the format, so the time has to be converted to UTC first: 12:00 at
    // UTC+3 is written as 090000Z.
    const QString stampText = stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString name = QStringLiteral("Производственный календарь %1").arg(year.year());
    QByteArray out;
    addLine(out, QStringLiteral("BEGIN:VCALENDAR"));
    addLine(out, QStringLiteral("VERSION:2.0"));
    addLine(out, QStringLiteral("PRODID:-//Zorelan//Production calendar//RU"));
    addLine(out, QStringLiteral("CALSCALE:GREGORIAN"));
    addLine(out, QStringLiteral("NAME:") + escaped(name));
    // The same name again under the non-standard property that many calendar programs read instead
    // of NAME.
    addLine(out, QStringLiteral("X-WR-CALNAME:") + escaped(name));
    if (year.decreeMissing())
        addLine(out, QStringLiteral("DESCRIPTION:") + escaped(decreeMissingText(year.year())));
    // Stepping by date until the year changes covers 29 February without a separate case.
    for (QDate date(year.year(), 1, 1); date.year() == year.year(); date = date.addDays(1)) {
        // A year that is not known still gets its church feasts and naval days; only the work-day
        // events are left out.
        if (year.known())
            addWorkDayEvent(out, date, year.day(date), stampText);
        if (const QString feast = bannerFor(date).caption; !feast.isEmpty())
            addEvent(out, date, ChurchCategory, feast, stampText);
        if (const QString naval = navalDayName(date); !naval.isEmpty())
            addEvent(out, date, NavalCategory, naval, stampText);
    }
    addLine(out, QStringLiteral("END:VCALENDAR"));
    return out;
}

} // namespace calendar
