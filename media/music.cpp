// SPDX-License-Identifier: GPL-3.0-or-later
#include "music.h"

#include "runtime/ansi.h"
#include "runtime/dates.h"
#include "runtime/filelookup.h"

#include <QStringView>

namespace media {

namespace {

// Picks the music file from a folder lookup and turns play and stop requests into quoted command
// texts for the executor, keeping its result as decimal text. start() sets MusicFile; replay() and
// stop() reuse it and do nothing while it is empty.
struct AcceptedMusic {
    QStringView entryName; // as the folder lists it, letter case included
    QStringView musicFile; // relative to the current directory
};

// In the order they are tried.
constexpr AcceptedMusic AcceptedNames[] = {
    {u"velmar.mid", u"muz\\velmar.mid"},
    {u"velmar.mp3", u"muz\\velmar.mp3"},
    {u"velmar.wav", u"muz\\velmar.wav"},
};

// Spaces only, not tabs or line ends.
QStringView withoutOuterSpaces(QStringView text)
{
    while (text.startsWith(u' '))
        text = text.sliced(1);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

Music::Music(Executor exec)
    : exec_(std::move(exec))
{
}

void Music::start(const QString &folder, bool byWholePath)
{
    const QString name = runtime::firstMatchingFile(folder + QStringLiteral("/muz"), QStringLiteral("velmar.*"));
    for (const AcceptedMusic &accepted : AcceptedNames) {
        if (name == accepted.entryName) {
            const QString prefix = byWholePath ? QString(folder).replace(u'/', u'\\') + u'\\' : QString();
            MusicFile = prefix + accepted.musicFile.toString();
            send(QStringLiteral("play"));
            return;
        }
    }
    // Only an empty lookup clears these; a name found but not accepted, such as velmar.ogg, leaves
    // both as they were.
    if (name.isEmpty()) {
        MusicFile.clear();
        MciResult.clear();
    }
}

void Music::replay()
{
    if (!MusicFile.isEmpty())
        send(QStringLiteral("play"));
}

void Music::stop()
{
    if (!MusicFile.isEmpty())
        send(QStringLiteral("stop"));
}

void Music::send(const QString &verb)
{
    // Calling an empty std::function would throw, so without an executor the result is
    // MciUnknownCommand.
    const int result = exec_ ? exec_(runtime::toAnsi(commandText(verb, MusicFile))) : MciUnknownCommand;
    MciResult = runtime::decimalText(result);
}

QString commandText(const QString &verb, const QString &musicFile)
{
    return verb + u' ' + u'"' + withoutOuterSpaces(musicFile).toString() + u'"';
}

} // namespace media
