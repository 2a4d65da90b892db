// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdayfile.h"

#include "system/regularfile.h"

#include <QStandardPaths>
#include <QXmlStreamReader>

namespace calendar {

namespace {

// A year's file lists a few dozen days; anything far larger is no such file.
constexpr qint64 FileSizeLimit = 1024 * 1024;

// "MM.DD" of a real day of `year`.
std::optional<QDate> monthDay(QStringView text, int year)
{
    if (text.size() != 5 || text[2] != QLatin1Char('.'))
        return std::nullopt;
    bool monthOk = false;
    bool dayOk = false;
    const int month = text.left(2).toInt(&monthOk);
    const int day = text.mid(3).toInt(&dayOk);
    const QDate date(year, month, day);
    if (!monthOk || !dayOk || !text[0].isDigit() || !text[3].isDigit() || !date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

std::optional<WorkYear> parseWorkdayFile(const QByteArray &bytes, int year, QString &error)
{
    QXmlStreamReader xml(bytes);
    std::vector<ListedDay> days;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const qint64 line = xml.lineNumber();
        if (!sawRoot) {
            sawRoot = true;
            if (xml.name() != QLatin1String("calendar")) {
                error = QStringLiteral("корневой элемент не <calendar>");
                return std::nullopt;
            }
            const QStringView yearText = xml.attributes().value(QLatin1String("year"));
            if (yearText.toInt() != year) {
                error = QStringLiteral("календарь года «%1», а не %2").arg(yearText.toString()).arg(year);
                return std::nullopt;
            }
            continue;
        }
        if (xml.name() != QLatin1String("day"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView dayText = attributes.value(QLatin1String("d"));
        const std::optional<QDate> date = monthDay(dayText, year);
        if (!date) {
            error = QStringLiteral("строка %1: день «%2» — не дата ММ.ДД %3 года").arg(line).arg(dayText.toString()).arg(year);
            return std::nullopt;
        }
        const QStringView typeText = attributes.value(QLatin1String("t"));
        if (typeText != QLatin1String("1") && typeText != QLatin1String("2") && typeText != QLatin1String("3")) {
            error = QStringLiteral("строка %1: тип дня «%2» — не 1, 2 или 3").arg(line).arg(typeText.toString());
            return std::nullopt;
        }
        ListedDay listed{date->month(), date->day(), typeText.toInt()};
        if (attributes.hasAttribute(QLatin1String("f"))) {
            const QStringView fromText = attributes.value(QLatin1String("f"));
            const std::optional<QDate> from = monthDay(fromText, year);
            if (!from) {
                error = QStringLiteral("строка %1: перенос «%2» — не дата ММ.ДД %3 года").arg(line).arg(fromText.toString()).arg(year);
                return std::nullopt;
            }
            listed.fromMonth = from->month();
            listed.fromDay = from->day();
        }
        days.push_back(listed);
    }
    if (xml.hasError() || !sawRoot) {
        error = QStringLiteral("строка %1: это не XML").arg(xml.lineNumber());
        return std::nullopt;
    }
    return workYearFromList(year, days);
}

LoadedWorkYear loadWorkYear(int year)
{
    LoadedWorkYear loaded{workYear(year), {}};
    const QString name = QStringLiteral("zorelan/workdays/%1.xml").arg(year);
    for (const QString &path : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, name)) {
        const std::optional<QByteArray> bytes = sys::readRegularFile(path, FileSizeLimit);
        QString error = QStringLiteral("не удалось прочитать файл");
        std::optional<WorkYear> parsed = bytes ? parseWorkdayFile(*bytes, year, error) : std::nullopt;
        if (parsed) {
            loaded.year = *parsed;
            return loaded;
        }
        loaded.problems << path + QStringLiteral(": ") + error;
    }
    return loaded;
}

} // namespace calendar
