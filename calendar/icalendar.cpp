// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/icalendar.h"

#include "calendar/fasts.h"
#include "calendar/feasts.h"
#include "calendar/workdaymarks.h"

#include <QStringList>
#include <QTimeZone>

#include <vector>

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
constexpr Category NonWorkingCategory{"Нерабочий день", "non-working-day"};
constexpr Category WorkingDayCategory{"Рабочий день", "working-day"};
constexpr Category ShortenedCategory{"Сокращённый день", "shortened-day"};
constexpr Category ChurchCategory{"Церковный праздник", "church-feast"};
constexpr Category NavalCategory{"Морской праздник", "naval-day"};
constexpr Category FastCategory{"Пост", "fast"};
constexpr Category FastFreeCategory{FastFreeWeekName, "fast-free-week"};

// One all-day event, or one of several days to `last`; its first category
// and its first day name its UID, so a period that two years' files both hold
// is one event.
struct Event {
    QDate date;
    QString summary;
    std::vector<const Category *> categories;
    QDate last = date;
};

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

void addEvent(QByteArray &out, const Event &event, const QString &stamp)
{
    QStringList categories;
    for (const Category *category : event.categories)
        categories << escaped(QString::fromUtf8(category->name));
    addLine(out, QStringLiteral("BEGIN:VEVENT"));
    addLine(out, QStringLiteral("UID:%1-%2@zorelan").arg(dateText(event.date), QLatin1String(event.categories.front()->uid)));
    addLine(out, QStringLiteral("DTSTAMP:") + stamp);
    addLine(out, QStringLiteral("DTSTART;VALUE=DATE:") + dateText(event.date));
    addLine(out, QStringLiteral("DTEND;VALUE=DATE:") + dateText(event.last.addDays(1)));
    addLine(out, QStringLiteral("SUMMARY:") + escaped(event.summary));
    addLine(out, QStringLiteral("CATEGORIES:") + categories.join(QLatin1Char(',')));
    addLine(out, QStringLiteral("TRANSP:TRANSPARENT"));
    addLine(out, QStringLiteral("END:VEVENT"));
}

const Category *productionCategory(FactKind kind)
{
    switch (kind) {
    case FactKind::Holiday:
        return &HolidayCategory;
    case FactKind::DayOff:
        return &DayOffCategory;
    case FactKind::NonWorkingDay:
        return &NonWorkingCategory;
    case FactKind::WorkingDay:
        return &WorkingDayCategory;
    case FactKind::ShortenedDay:
        return &ShortenedCategory;
    case FactKind::NamedDay:
    case FactKind::UncolouredMark:
        break;
    }
    return nullptr;
}

// A day's events: what the production calendar says of it in one event, with
// a category for each fact (a state holiday under the Labour Code's name in a
// known year, the mark's before), then its church feast and its naval day.
std::vector<Event> dayEvents(const WorkYear &year, QDate date)
{
    std::vector<Event> events;
    Event production{date, {}, {}};
    QStringList summary;
    QString naval;
    for (const DayFact &fact : dayFacts(year, date)) {
        if (fact.kind == FactKind::NamedDay || fact.kind == FactKind::UncolouredMark) {
            if (fact.kind == FactKind::NamedDay && naval.isEmpty())
                naval = fact.text;
            continue;
        }
        const QString lawName = year.known() ? holidayName(date.month(), date.day()) : QString();
        summary << (fact.kind == FactKind::Holiday && !lawName.isEmpty() ? lawName : fact.text);
        production.categories.push_back(productionCategory(fact.kind));
    }
    if (!production.categories.empty()) {
        production.summary = summary.join(QStringLiteral("; "));
        events.push_back(std::move(production));
    }
    if (const QString feast = bannerFor(date).caption; !feast.isEmpty())
        events.push_back({date, feast, {&ChurchCategory}});
    if (!naval.isEmpty())
        events.push_back({date, naval, {&NavalCategory}});
    return events;
}

} // namespace

QByteArray yearICalendar(const WorkYear &year, const QDateTime &stamp, bool fasts)
{
    const QString stampText = stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString name = QStringLiteral("Производственный календарь %1").arg(year.year());
    QByteArray out;
    addLine(out, QStringLiteral("BEGIN:VCALENDAR"));
    addLine(out, QStringLiteral("VERSION:2.0"));
    addLine(out, QStringLiteral("PRODID:-//Zorelan//Production calendar//RU"));
    addLine(out, QStringLiteral("CALSCALE:GREGORIAN"));
    addLine(out, QStringLiteral("NAME:") + escaped(name));
    addLine(out, QStringLiteral("X-WR-CALNAME:") + escaped(name));
    if (year.decreeMissing())
        addLine(out, QStringLiteral("DESCRIPTION:") + escaped(decreeMissingText(year.year())));
    for (QDate date(year.year(), 1, 1); date.year() == year.year(); date = date.addDays(1)) {
        for (const Event &event : dayEvents(year, date))
            addEvent(out, event, stampText);
    }
    if (fasts) {
        for (const FastPeriod &period : fastPeriods(year.year())) {
            const Category *category = period.isFasting() ? &FastCategory : &FastFreeCategory;
            addEvent(out, {period.first, QString::fromUtf8(period.name), {category}, period.last}, stampText);
        }
    }
    addLine(out, QStringLiteral("END:VCALENDAR"));
    return out;
}

} // namespace calendar
