// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The command line: a table of options, read by one parser, listed by --help.
namespace app {

enum class Mode {
    Calendar,  // no option: the calendar itself
    Help,
    Version,   // the name and the version
    Pdf,       // the year view to print, as a PDF file
    Png,       // a picture of the screen
    Settings,  // the settings window
    Ics,       // the year's days off and feasts, as an iCalendar file
    Idle,      // the watcher that shows the calendar after the session's idle time
};

struct CommandLine {
    Mode mode = Mode::Calendar;
    QString file;
    std::optional<int> year;  // the current year when not given
    // A screen-saver host's: --root, --window-id ID (each also with one
    // dash), --music.
    bool root = false;
    std::optional<quint32> windowId;
    // --music or --no-music, over the settings for this start.
    std::optional<bool> music;
    // --idle's minutes; the settings' when not given.
    std::optional<double> idleMinutes;
};

struct OptionDesign {
    const char *name;       // "--pdf"
    const char *arguments;  // what follows it, as the help shows it
    const char *help;       // UTF-8
    int requiredArguments;
    int optionalArguments;  // taken while they do not start with "--"
    // Applies the option and its arguments; an error text, or empty.
    QString (*apply)(CommandLine &line, const QStringList &arguments);
};

extern const std::array<OptionDesign, 13> Options;

struct ParsedCommandLine {
    CommandLine line;
    QString error;  // one line; empty when the command line is good
};

// The idle calendar's minutes: a decimal number in this range.
inline constexpr double LeastIdleMinutes = 0.05;
inline constexpr double MostIdleMinutes = 120;
std::optional<double> readIdleMinutes(const QString &text);

// Reads the arguments after the program's name.
ParsedCommandLine parseCommandLine(const QStringList &arguments);

// The usage line and one line for every option of the table.
QString helpText();

// The program's name and version, as --version prints them.
QString versionText();

} // namespace app
