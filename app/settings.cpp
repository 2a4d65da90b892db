// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings.h"

#include "app/problem.h"
#include "system/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <iterator>

namespace app {

namespace {

constexpr int MaxVolume = 100;

struct MonitorName {
    MonitorChoice choice;
    const char *name;
};
constexpr MonitorName MonitorNames[] = {{MonitorChoice::All, "all"}, {MonitorChoice::Primary, "primary"}};

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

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
    {"music",
     [](const QString &text, Settings &settings) {
         if (text != boolText(true) && text != boolText(false))
             return false;
         settings.music = text == boolText(true);
         return true;
     }},
    {"volume",
     [](const QString &text, Settings &settings) {
         // Digits only: no sign, no spaces.
         const bool digits = !text.isEmpty() && text.size() <= 3 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
             return c >= QLatin1Char('0') && c <= QLatin1Char('9');
         });
         if (!digits || text.toInt() > MaxVolume)
             return false;
         settings.volume = text.toInt();
         return true;
     }},
    {"picture", [](const QString &text, Settings &settings) { return readPath(text, settings.picture); }},
    {"names", [](const QString &text, Settings &settings) { return readPath(text, settings.names); }},
    {"monitors", [](const QString &text, Settings &settings) { return readMonitors(text, settings.monitors); }},
};

QString monitorsText(MonitorChoice choice)
{
    for (const MonitorName &entry : MonitorNames) {
        if (entry.choice == choice)
            return QLatin1String(entry.name);
    }
    return {};
}

// A value in double quotes, as QSettings reads it back; false for a control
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

ReadSettings readSettings(const QString &path)
{
    ReadSettings read;
    Settings &settings = read.settings;
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        read.problems << QStringLiteral("%1: файл не читается, настройки по умолчанию").arg(path);
        return read;
    }
    for (const QString &key : file.allKeys()) {
        const auto reader = std::find_if(std::begin(Keys), std::end(Keys),
                                         [&key](const KeyReader &entry) { return key == QLatin1String(entry.key); });
        if (reader == std::end(Keys)) {
            read.problems << QStringLiteral("%1: неизвестный ключ «%2» пропущен").arg(path, key);
            continue;
        }
        // A value with a comma comes back as a list: no key takes one.
        const QVariant value = file.value(key);
        const bool isText = value.typeId() == QMetaType::QString;
        if (isText && reader->read(value.toString(), settings))
            continue;
        const QString shown = isText ? value.toString() : value.toStringList().join(QLatin1Char(','));
        read.problems << QStringLiteral("%1: неверное значение %2=«%3», оставлено значение по умолчанию")
                             .arg(path, key, shown);
    }
    return read;
}

bool writeSettings(const QString &path, const Settings &settings)
{
    QByteArray text = "[General]\n";
    text += "music=" + boolText(settings.music).toLatin1() + '\n';
    text += "volume=" + QByteArray::number(std::clamp(settings.volume, 0, MaxVolume)) + '\n';
    text += "picture=";
    if (!appendQuoted(text, settings.picture))
        return false;
    text += "\nnames=";
    if (!appendQuoted(text, settings.names))
        return false;
    text += "\nmonitors=" + monitorsText(settings.monitors).toLatin1() + '\n';

    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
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
