// SPDX-License-Identifier: GPL-3.0-or-later
#include "mcicommand.h"

namespace media {

namespace {

// Turns command text into a verb and a path by matching a fixed prefix, then checking the quotes;
// the first mismatch after a matched prefix gives no command.
struct VerbName {
    QStringView prefix;
    MciCommand::Verb verb;
};

constexpr VerbName VerbNames[] = {
    {u"play ", MciCommand::Play},
    {u"stop ", MciCommand::Stop},
};

} // namespace

std::optional<MciCommand> parseMciCommand(QStringView text)
{
    for (const VerbName &name : VerbNames) {
        if (!text.startsWith(name.prefix))
            continue;
        const QStringView quoted = text.mid(name.prefix.size());
        // Two quotes and one path character make three: this refuses an empty pair and a lone
        // quote, which would count as both opening and closing.
        if (quoted.size() < 3 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"'))
            return std::nullopt;
        const QStringView path = quoted.mid(1, quoted.size() - 2);
        if (path.contains(u'"'))
            return std::nullopt;
        MciCommand command;
        command.verb = name.verb;
        command.path = path.toString();
        command.path.replace(u'\\', u'/');
        return command;
    }
    return std::nullopt;
}

} // namespace media
