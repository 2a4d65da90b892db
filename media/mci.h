// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace media {

// A small multimedia command interpreter: it plays one music file at a time
// in the background. It understands two commands, each naming a file in
// double quotes, a backslash standing for the folder separator:
//   play "muz\velmar.mid"   starts the file from its beginning, once
//   stop "muz\velmar.mid"   stops it and frees it
// Paths count from the current directory.

// What a command returns.
enum MciCode : int {
    MciOk = 0,
    MciUnknownCommand = 1, // not one of the two command forms
    MciCannotOpen = 2,     // no such file, or not a readable regular file
    MciBadFile = 3,        // not a MIDI, MP3 or WAV file we can safely decode
    MciNoDevice = 4,       // no sound output could be opened
};

// Runs one command given in Windows-1251 bytes (the text ends at a zero byte
// if there is one). It returns at once: the file's headers are checked and the
// sound output opened here, the file is loaded and played on a worker thread.
int mciExecute(const QByteArray &command);

// The loudness of the plays to come, in percent of the file's own (held to 0
// to 100): the mixer's music volume, and the synthesiser's gain for MIDI.
void mciSetVolume(int percent);

// Stops the music, ends the worker (waiting a bounded time) and closes the
// sound output. Safe to call twice, or when nothing was ever played.
void mciShutdown();

} // namespace media
