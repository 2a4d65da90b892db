// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mci.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace media {

// The background music of the window: finds the music file at start-up and
// sends the play and stop commands for it.
class Music {
public:
    using Executor = std::function<int(const QByteArray &)>;

    explicit Music(Executor exec = mciExecute);

    // Looks up muz/velmar.* below `folder`; only the first entry listed
    // counts, and only if its name is exactly one of the three accepted ones.
    // The commands name the file from the current directory, which `folder`
    // then is, or, `byWholePath`, with `folder` in front (a user's own music).
    void start(const QString &folder, bool byWholePath = false);
    // Plays the music again from its beginning, if there is music.
    void replay();
    // Stops the music, if there is music.
    void stop();

    QString MusicFile; // "muz\velmar.mid", "muz\velmar.mp3", "muz\velmar.wav" (after the folder) or empty
    QString MciResult; // decimal text of the last command's result, or empty

private:
    void send(const QString &verb);

    Executor exec_;
};

// A command text: the verb, a space, and the music file without its leading
// and trailing spaces in double quotes.
QString commandText(const QString &verb, const QString &musicFile);

} // namespace media
