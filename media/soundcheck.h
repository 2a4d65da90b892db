// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>

namespace media {

// The kinds of sound file the player decodes.
enum class SoundKind { Unknown, Midi, Mp3, Wav };

// Looks at the headers of the file open for reading in `device` and tells
// which kind it is, or Unknown when the headers are not sound ones a decoder
// can take without harm: a WAV format chunk with no channels, a MIDI file
// whose tracks run past its end, a text renamed to .mp3. Only the headers are
// read, so this is cheap even for long music. The kind comes from the
// contents, not from the name.
SoundKind soundKindOf(QIODevice &device);

} // namespace media
