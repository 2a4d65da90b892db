// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system/savefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A user's choices, kept in $XDG_CONFIG_HOME/zorelan/zorelan.conf (by
// default ~/.config/zorelan/zorelan.conf), an INI file:
//   music=true|false    volume=0…100    picture=/path    names=/path
//   monitors=all|primary    fasts=true|false
//   idleminutes=0.05…120    idlemusic=true|false
namespace app {

enum class MonitorChoice { All, Primary };

struct Settings {
    bool music = true;
    int volume = 100;          // percent of the music's own loudness
    QString picture;           // an absolute path; empty: the usual look-up
    QString names;             // the name-day file, the same way
    MonitorChoice monitors = MonitorChoice::All;
    bool fasts = true;         // the Church's fasts in the iCalendar file
    // The idle calendar (zorelan --idle): after how long, and whether it plays.
    double idleMinutes = 10;
    bool idleMusic = false;

    bool operator==(const Settings &) const = default;
};

struct ReadSettings {
    Settings settings;
    QStringList problems;  // one line per unknown key or bad value
};

// Reads the text of a settings file that `path` names, in the INI form the
// writer writes: "[General]", then key=value lines, a value plain or in
// double quotes with backslash escapes, ";" comment lines. Every unknown key,
// every line that is no key=value and every bad value leaves its default and
// adds a line to `problems`, its key and value shown escaped.
ReadSettings parseSettings(const QByteArray &bytes, const QString &path);

// Reads the file; a missing one gives the defaults. One that is no regular
// file (a FIFO, a device, a folder), cannot be read or is far too large is
// never waited on: the defaults, and one line that says why.
ReadSettings readSettings(const QString &path);

// Writes all the keys, replacing the file as a whole only once the new one is
// complete.
sys::SaveResult writeSettings(const QString &path, const Settings &settings);

// Where the user's settings live.
QString settingsFilePath();

// The user's settings, each problem written on standard error.
Settings loadUserSettings();

} // namespace app
