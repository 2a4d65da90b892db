// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>

namespace media {

// The kinds of sound file the player decodes.
enum class SoundKind { Unknown, Midi, Mp3, Wav };

// What the headers tell of a sound file: its kind and, for the recorded kinds,
// the rate and channels of its samples. A MIDI file has neither: the
// synthesiser chooses them.
struct SoundFormat {
    SoundKind kind = SoundKind::Unknown;
    int rate = 0;     // samples a second
    int channels = 0;

    friend bool operator==(const SoundFormat &, const SoundFormat &) = default;
};

// Looks at the headers of the file open for reading in `device` and tells
// which kind it is, or Unknown when the headers are not sound ones a decoder
// can take without harm: a WAV format chunk with no channels, a MIDI file
// whose tracks run past its end, a text renamed to .mp3. Only the headers are
// read, so this is cheap even for long music. The kind comes from the
// contents, not from the name.
SoundFormat soundFormatOf(QIODevice &device);
// The kind alone: soundFormatOf(device).kind.
SoundKind soundKindOf(QIODevice &device);

} // namespace media
