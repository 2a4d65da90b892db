// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/workdayfile.h"

#include "runtime/decimal.h"
#include "system/datafiles.h"
#include "system/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace calendar {

namespace {

// A year's file is a few KB: some fifty days and a few decrees, none of them
// with more than five attributes.
constexpr qint64 FileSizeLimit = 64 * 1024;
constexpr int ElementLimit = 600;
constexpr int AttributeLimit = 16;
constexpr int DecreeNumberLimit = 999999;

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

// The elements and each element's attributes, counted over the bytes before
// the XML reader sees them: the reader compares an element's attributes with
// each other, which takes time as the square of their number. Comments and
// character data are skipped whole, so that a quote in them cannot hide what
// follows.
bool withinShape(const QByteArray &bytes)
{
    int elements = 0;
    qsizetype i = 0;
    const qsizetype size = bytes.size();
    auto skipPast = [&](const char *end) {
        const qsizetype at = bytes.indexOf(end, i);
        i = at < 0 ? size : at + qsizetype(qstrlen(end));
    };
    while (i < size) {
        if (bytes[i] != '<') {
            ++i;
            continue;
        }
        if (bytes.mid(i, 4) == "<!--") {
            skipPast("-->");
            continue;
        }
        if (bytes.mid(i, 9) == "<![CDATA[") {
            skipPast("]]>");
            continue;
        }
        if (++elements > ElementLimit)
            return false;
        int attributes = 0;
        char quote = 0;
        for (++i; i < size && (quote || bytes[i] != '>'); ++i) {
            const char c = bytes[i];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '=' && ++attributes > AttributeLimit)
                return false;
        }
    }
    return true;
}

QString lineError(qint64 line, const QString &what)
{
    return QStringLiteral("строка %1: %2").arg(line).arg(what);
}

// One <day>, or the reason it is no day of `year`.
std::optional<ListedDay> listedDay(const QXmlStreamAttributes &attributes, int year, const std::map<int, int> &decrees,
                                   qint64 line, QString &error)
{
    const QStringView dayText = attributes.value(QLatin1String("d"));
    const std::optional<QDate> date = monthDay(dayText, year);
    if (!date) {
        error = lineError(line, QStringLiteral("день «%1» — не дата ММ.ДД %2 года").arg(dayText.toString()).arg(year));
        return std::nullopt;
    }
    const QStringView typeText = attributes.value(QLatin1String("t"));
    if (typeText.size() != 1 || typeText[0] < u'1' || typeText[0] > u'4') {
        error = lineError(line, QStringLiteral("тип дня «%1» — не 1, 2, 3 или 4").arg(typeText.toString()));
        return std::nullopt;
    }
    ListedDay listed{date->month(), date->day(), typeText.toInt()};
    if (attributes.hasAttribute(QLatin1String("f"))) {
        const QStringView fromText = attributes.value(QLatin1String("f"));
        const std::optional<QDate> from = monthDay(fromText, year);
        if (!from) {
            error = lineError(line, QStringLiteral("перенос «%1» — не дата ММ.ДД %2 года").arg(fromText.toString()).arg(year));
            return std::nullopt;
        }
        listed.fromMonth = from->month();
        listed.fromDay = from->day();
    }
    if (listed.type != 4)
        return listed;
    if (date->dayOfWeek() > 5) {
        error = lineError(line, QStringLiteral("нерабочий день «%1» — не будний день").arg(dayText.toString()));
        return std::nullopt;
    }
    const QStringView decreeText = attributes.value(QLatin1String("n"));
    const std::optional<int> number = runtime::plainDecimal(decreeText, DecreeNumberLimit);
    const auto decree = number ? decrees.find(*number) : decrees.end();
    if (decree == decrees.end()) {
        error = lineError(line, QStringLiteral("указ «%1» не назван в <decrees>").arg(decreeText.toString()));
        return std::nullopt;
    }
    listed.decree = decree->second;
    const QStringView shortText = attributes.value(QLatin1String("s"));
    if (attributes.hasAttribute(QLatin1String("s")) && shortText != QLatin1String("1")) {
        error = lineError(line, QStringLiteral("сокращение «%1» — не 1").arg(shortText.toString()));
        return std::nullopt;
    }
    listed.shortened = !shortText.isEmpty();
    return listed;
}

// The last year any of the folders holds a YEAR.xml for, `year` aside; 0 for none.
int lastListedYear(const QStringList &folders, int year)
{
    int last = 0;
    for (const QString &folder : folders) {
        // Picked out by hand: a name filter would start the regular
        // expression engine for one suffix.
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::System)) {
            if (!name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
                continue;
            const std::optional<int> listed = runtime::plainDecimal(QStringView(name).chopped(4), 9999);
            if (listed && *listed != year)
                last = std::max(last, *listed);
        }
    }
    return last;
}

} // namespace

std::optional<WorkYear> parseWorkdayFile(const QByteArray &bytes, int year, QString &error)
{
    if (!withinShape(bytes)) {
        error = QStringLiteral("файл слишком сложен: больше %1 элементов или %2 атрибутов у одного").arg(ElementLimit).arg(AttributeLimit);
        return std::nullopt;
    }
    QXmlStreamReader xml(bytes);
    std::vector<ListedDay> days;
    std::vector<QString> decreeTitles;
    std::map<int, int> decreeByNumber;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const qint64 line = xml.lineNumber();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (!sawRoot) {
            sawRoot = true;
            if (xml.name() != QLatin1String("calendar")) {
                error = QStringLiteral("корневой элемент не <calendar>");
                return std::nullopt;
            }
            // Plain digits and nothing else: " 2027 ", "+2027" and "02027" name no year.
            const QStringView yearText = attributes.value(QLatin1String("year"));
            if (yearText != QString::number(year)) {
                error = QStringLiteral("календарь года «%1», а не %2").arg(yearText.toString()).arg(year);
                return std::nullopt;
            }
            continue;
        }
        if (xml.name() == QLatin1String("decree")) {
            const QStringView numberText = attributes.value(QLatin1String("n"));
            const std::optional<int> number = runtime::plainDecimal(numberText, DecreeNumberLimit);
            const QString title = attributes.value(QLatin1String("title")).toString().simplified();
            if (!number || title.isEmpty()) {
                error = lineError(line, QStringLiteral("указ «%1» без номера или названия").arg(numberText.toString()));
                return std::nullopt;
            }
            decreeByNumber.emplace(*number, int(decreeTitles.size()));
            decreeTitles.push_back(title);
            continue;
        }
        if (xml.name() != QLatin1String("day"))
            continue;
        const std::optional<ListedDay> listed = listedDay(attributes, year, decreeByNumber, line, error);
        if (!listed)
            return std::nullopt;
        days.push_back(*listed);
    }
    if (xml.hasError() || !sawRoot) {
        error = lineError(xml.lineNumber(), QStringLiteral("это не XML"));
        return std::nullopt;
    }
    return workYearFromList(year, days, std::move(decreeTitles));
}

LoadedWorkYear loadWorkYear(int year, const QStringList &programFolders)
{
    QStringList programPlaces;
    for (const QString &folder : programFolders)
        programPlaces << folder + QStringLiteral("/%1.xml").arg(year);
    LoadedWorkYear loaded;
    for (const QString &path : sys::dataFilePlaces(QStringLiteral("workdays/%1.xml").arg(year), programPlaces)) {
        // Whatever stands there is looked at: a folder or a FIFO in a year's
        // place is a mistake to report, not a file to pass over in silence.
        if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path))
            continue;
        QString error;
        const std::optional<QByteArray> bytes = sys::readRegularFile(path, FileSizeLimit, &error);
        std::optional<WorkYear> parsed = bytes ? parseWorkdayFile(*bytes, year, error) : std::nullopt;
        if (parsed) {
            loaded.year = std::move(*parsed);
            return loaded;
        }
        loaded.problems << path + QStringLiteral(": ") + error;
    }
    QStringList folders = sys::dataFilePlaces(QStringLiteral("workdays"), programFolders);
    loaded.year = year > lastListedYear(folders, year) ? labourCodeYear(year) : WorkYear(year);
    return loaded;
}

} // namespace calendar
