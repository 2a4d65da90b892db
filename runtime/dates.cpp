// SPDX-License-Identifier: GPL-3.0-or-later
#include "dates.h"

#include <QRegularExpression>

namespace runtime {

std::optional<QDate> dayMonthDate(QStringView text, int year)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})$"));
    // Qt 6.5 names the match of a view matchView and deprecates the overload.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const auto match = pattern.matchView(text);
#else
    const auto match = pattern.match(text);
#endif
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(year, match.capturedView(2).toInt(), match.capturedView(1).toInt());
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
    static const QRegularExpression shortYear(QStringLiteral("y+"));
    return format.replace(shortYear, QStringLiteral("yyyy"));
}

// Removes the time-zone field and the separators left around it.
QString withoutTimeZone(QString format)
{
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?\\s*"));
    return format.replace(zone, QStringLiteral(" ")).trimmed();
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
