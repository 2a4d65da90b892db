// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A user's choices, kept in $XDG_CONFIG_HOME/zorelan/zorelan.conf (by
// default ~/.config/zorelan/zorelan.conf), an INI file:
//   music=true|false    volume=0…100    picture=/path    names=/path
//   monitors=all|primary
namespace app {

enum class MonitorChoice { All, Primary };

struct Settings {
    bool music = true;
    int volume = 100;          // percent of the music's own loudness
    QString picture;           // an absolute path; empty: the usual look-up
    QString names;             // the name-day file, the same way
    MonitorChoice monitors = MonitorChoice::All;

    bool operator==(const Settings &) const = default;
};

struct ReadSettings {
    Settings settings;
    QStringList problems;  // one line per unknown key or bad value
};

// Reads the file; a missing one gives the defaults. Every unknown key and
// every bad value leaves its default and adds a line to `problems`.
ReadSettings readSettings(const QString &path);

// Writes all the keys, replacing the file as a whole only once the new one is
// complete; false when it cannot be written.
bool writeSettings(const QString &path, const Settings &settings);

// Where the user's settings live.
QString settingsFilePath();

// The user's settings, each problem written on standard error.
Settings loadUserSettings();

} // namespace app
