// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

#include "app/options.h"
#include "app/problem.h"
#include "runtime/decimal.h"
#include "system/failure.h"
#include "system/regularfile.h"
#include "system/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <sys/stat.h>

namespace app {

namespace {

constexpr int MaxVolume = 100;
// The file holds a few lines; a larger one is no file of this program's.
constexpr qint64 FileSizeLimit = 64 * 1024;

struct MonitorName {
    MonitorChoice choice;
    const char *name;
};
constexpr MonitorName MonitorNames[] = {{MonitorChoice::All, "all"}, {MonitorChoice::Primary, "primary"}};

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

bool readBool(const QString &text, bool &value)
{
    if (text != boolText(true) && text != boolText(false))
        return false;
    value = text == boolText(true);
    return true;
}

bool readMonitors(const QString &text, MonitorChoice &choice)
{
    for (const MonitorName &entry : MonitorNames) {
        if (text == QLatin1String(entry.name)) {
            choice = entry.choice;
            return true;
        }
    }
    return false;
}

// Empty stands for the usual look-up; anything else must be a whole path.
bool readPath(const QString &text, QString &path)
{
    if (!text.isEmpty() && !QDir::isAbsolutePath(text))
        return false;
    path = text;
    return true;
}

// The keys, each with its reader: false for a bad value, which leaves the
// default.
struct KeyReader {
    const char *key;
    bool (*read)(const QString &text, Settings &settings);
};
constexpr KeyReader Keys[] = {
    {"music", [](const QString &text, Settings &settings) { return readBool(text, settings.music); }},
    {"volume",
     [](const QString &text, Settings &settings) {
         const std::optional<int> volume = runtime::plainDecimal(text, MaxVolume);
         if (!volume)
             return false;
         settings.volume = *volume;
         return true;
     }},
    {"picture", [](const QString &text, Settings &settings) { return readPath(text, settings.picture); }},
    {"names", [](const QString &text, Settings &settings) { return readPath(text, settings.names); }},
    {"monitors", [](const QString &text, Settings &settings) { return readMonitors(text, settings.monitors); }},
    {"fasts", [](const QString &text, Settings &settings) { return readBool(text, settings.fasts); }},
    // The minutes as --idle takes them.
    {"idleminutes",
     [](const QString &text, Settings &settings) {
         const std::optional<double> minutes = readIdleMinutes(text);
         if (!minutes)
             return false;
         settings.idleMinutes = *minutes;
         return true;
     }},
    {"idlemusic", [](const QString &text, Settings &settings) { return readBool(text, settings.idleMusic); }},
};

// The escapes a value may hold, as the writer writes them and as hand-edited
// files had them.
struct Escape {
    char16_t letter;
    char16_t character;
};
constexpr Escape Escapes[] = {{u'\\', u'\\'}, {u'"', u'"'}, {u'\'', u'\''}, {u'n', u'\n'},
                              {u'r', u'\r'},   {u't', u'\t'}, {u'a', u'\a'},  {u'b', u'\b'},
                              {u'f', u'\f'},   {u'v', u'\v'}, {u'0', u'\0'},  {u'?', u'?'}};

// A value as plain text: quoted parts keep their spaces and semicolons, an
// escape stands for its character, a semicolon outside quotes starts a
// comment, and spaces around the value go. Nothing is decoded beyond that: a
// value never becomes anything but a string. No value at all for an unknown
// escape or an unclosed quote.
std::optional<QString> iniValue(QStringView text)
{
    QString value;
    bool quoted = false;
    qsizetype kept = 0;  // the length without the spaces after the last quoted or plain character
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
            kept = value.size();
        } else if (c == u';' && !quoted) {
            break;
        } else if (c == u'\\') {
            if (++i == text.size())
                return std::nullopt;
            const auto escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                             [letter = text[i]](const Escape &e) { return e.letter == letter; });
            if (escape == std::end(Escapes))
                return std::nullopt;
            value += QChar(escape->character);
            kept = value.size();
        } else if (c.isSpace() && !quoted) {
            if (!value.isEmpty())
                value += c;
        } else {
            value += c;
            kept = value.size();
        }
    }
    if (quoted)
        return std::nullopt;
    value.truncate(kept);
    return value;
}

QString monitorsText(MonitorChoice choice)
{
    for (const MonitorName &entry : MonitorNames) {
        if (entry.choice == choice)
            return QLatin1String(entry.name);
    }
    return {};
}

// A value in double quotes, as the reader reads it back; false for a control
// character that has no escape of its own.
bool appendQuoted(QByteArray &line, const QString &value)
{
    line += '"';
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': line += "\\\\"; break;
        case u'"': line += "\\\""; break;
        case u'\n': line += "\\n"; break;
        case u'\r': line += "\\r"; break;
        case u'\t': line += "\\t"; break;
        default:
            if (c.unicode() < 0x20)
                return false;
            line += QString(c).toUtf8();
        }
    }
    line += '"';
    return true;
}

} // namespace

ReadSettings parseSettings(const QByteArray &bytes, const QString &path)
{
    ReadSettings read;
    QString section;
    qsizetype lineNumber = 0;
    for (const QByteArray &rawLine : bytes.split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            read.problems << QStringLiteral("%1: строка %2 «%3» — не ключ=значение, пропущена")
                                 .arg(path, QString::number(lineNumber), printable(line));
            continue;
        }
        // Keys outside [General] belong to no setting of this program.
        const QString name = line.left(equals).trimmed();
        const QString key = section.isEmpty() || section == QLatin1String("General")
                                ? name
                                : section + QLatin1Char('/') + name;
        const auto reader = std::find_if(std::begin(Keys), std::end(Keys),
                                         [&key](const KeyReader &entry) { return key == QLatin1String(entry.key); });
        if (reader == std::end(Keys)) {
            read.problems << QStringLiteral("%1: неизвестный ключ «%2» пропущен").arg(path, printable(key));
            continue;
        }
        const std::optional<QString> value = iniValue(QStringView(line).mid(equals + 1));
        if (value && reader->read(*value, read.settings))
            continue;
        read.problems << QStringLiteral("%1: неверное значение %2=«%3», оставлено значение по умолчанию")
                             .arg(path, key, printable(value.value_or(line.mid(equals + 1).trimmed())));
    }
    return read;
}

ReadSettings readSettings(const QString &path)
{
    const std::optional<QByteArray> bytes = sys::readRegularFile(path, FileSizeLimit);
    if (bytes)
        return parseSettings(*bytes, path);
    // Why it was refused, asked only now: a start with the file in place
    // looks at it no more than the read does.
    const int openError = errno;
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    QString reason;
    if (::stat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            return {};
        reason = sys::failureReason(errno);
    } else if (!S_ISREG(info.st_mode))
        reason = S_ISDIR(info.st_mode) ? sys::failureReason(EISDIR) : QStringLiteral("не обычный файл");
    else if (info.st_size > FileSizeLimit)
        reason = sys::tooLargeReason(FileSizeLimit);
    else
        reason = sys::failureReason(openError);
    ReadSettings read;
    read.problems << QStringLiteral("%1: %2, настройки по умолчанию").arg(path, reason);
    return read;
}

sys::SaveResult writeSettings(const QString &path, const Settings &settings)
{
    QByteArray text = "[General]\n";
    text += "music=" + boolText(settings.music).toLatin1() + '\n';
    text += "volume=" + QByteArray::number(std::clamp(settings.volume, 0, MaxVolume)) + '\n';
    text += "picture=";
    const sys::SaveResult unwritable{.saved = false, .reason = QStringLiteral("в пути есть управляющий символ")};
    if (!appendQuoted(text, settings.picture))
        return unwritable;
    text += "\nnames=";
    if (!appendQuoted(text, settings.names))
        return unwritable;
    text += "\nmonitors=" + monitorsText(settings.monitors).toLatin1() + '\n';
    text += "fasts=" + boolText(settings.fasts).toLatin1() + '\n';
    text += "idleminutes=" + QLocale::c().toString(settings.idleMinutes).toLatin1() + '\n';
    text += "idlemusic=" + boolText(settings.idleMusic).toLatin1() + '\n';

    // A folder that cannot be made is told by the write, with its reason.
    QDir().mkpath(QFileInfo(path).path());
    // Written beside the old file and renamed over it once complete: a crash
    // or a full disk leaves the old one.
    return sys::saveWhole(path, [&text](QIODevice &out) { return out.write(text) == text.size(); });
}

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/zorelan/zorelan.conf");
}

Settings loadUserSettings()
{
    const ReadSettings read = readSettings(settingsFilePath());
    for (const QString &problem : read.problems)
        sayProblem(problem);
    return read.settings;
}

} // namespace app
