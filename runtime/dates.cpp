// SPDX-License-Identifier: GPL-3.0-or-later
#include "dates.h"

namespace runtime {

namespace {

// One or two ASCII digits from `at`; the number, or nothing.
std::optional<int> shortNumber(QStringView text, qsizetype &at)
{
    int value = 0;
    const qsizetype from = at;
    while (at < text.size() && at - from < 2 && text[at] >= u'0' && text[at] <= u'9')
        value = value * 10 + (text[at++].unicode() - u'0');
    return at > from ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<QDate> dayMonthDate(QStringView text, int year)
{
    // "D.M" with one or two digits each, and nothing more. Read by hand: these
    // few dates at start-up would start the regular expression engine.
    qsizetype at = 0;
    const std::optional<int> day = shortNumber(text, at);
    if (!day || at >= text.size() || text[at++] != u'.')
        return std::nullopt;
    const std::optional<int> month = shortNumber(text, at);
    if (!month || at != text.size())
        return std::nullopt;
    const QDate date(year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

// Widens a two-digit year field ("yy") to four digits; a format that already
// has "yyyy" is left alone.
QString withFourDigitYear(QString format)
{
    if (format.contains(QLatin1String("yyyy")))
        return format;
    QString widened;
    for (qsizetype at = 0; at < format.size();) {
        if (format[at] != u'y') {
            widened += format[at++];
            continue;
        }
        while (at < format.size() && format[at] == u'y')
            ++at;
        widened += QLatin1String("yyyy");
    }
    return widened;
}

// Removes the time-zone field ("t", perhaps in brackets) and the spaces
// around it, leaving one space, then the spaces at the ends.
QString withoutTimeZone(const QString &format)
{
    QString kept;
    for (qsizetype at = 0; at < format.size();) {
        if (format[at] != u't') {
            kept += format[at++];
            continue;
        }
        // Back over a bracket and the spaces before the field.
        if (kept.endsWith(u'('))
            kept.chop(1);
        while (!kept.isEmpty() && kept.back().isSpace())
            kept.chop(1);
        while (at < format.size() && format[at] == u't')
            ++at;
        if (at < format.size() && format[at] == u')')
            ++at;
        while (at < format.size() && format[at].isSpace())
            ++at;
        kept += u' ';
    }
    return kept.trimmed();
}

} // namespace

QLocale shownLocale(QByteArrayView timeLocaleName)
{
    const bool plainC = timeLocaleName.isEmpty() || timeLocaleName == "C" || timeLocaleName == "POSIX" ||
                        timeLocaleName.startsWith("C.") || timeLocaleName.startsWith("C@");
    return plainC ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale();
}

QByteArray timeLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (QByteArray name = qgetenv(variable); !name.isEmpty())
            return name;
    }
    return {};
}

QString shortDateText(QDate date, const QLocale &locale)
{
    return locale.toString(date, withFourDigitYear(locale.dateFormat(QLocale::ShortFormat)));
}

QString timeText(QTime time, const QLocale &locale)
{
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace runtime
