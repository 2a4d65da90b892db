// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace media {

// One parsed multimedia command.
struct MciCommand {
    enum Verb { Play, Stop };
    Verb verb = Play;
    QString path; // with '/' for every backslash of the command
};

// Reads `play "path"` or `stop "path"`: the verb in small letters, one space,
// a non-empty path in double quotes and nothing after it. Anything else gives
// no command.
std::optional<MciCommand> parseMciCommand(QStringView text);

} // namespace media
