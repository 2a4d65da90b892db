// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the player's synthesiser for a user's MIDI file and the render of the
// shipped tune in tools/music share: the instruments, the rate, the loudness
// and where a tune ends.
namespace media::synth {

// General MIDI instruments, first one present wins.
constexpr const char *SoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// The synthesiser's cost grows with the rate, and the tune has next to
// nothing above 11 kHz: its level there is 51 dB below the whole.
constexpr int Rate = 22050;
constexpr int Channels = 2;
// The tune reaches 55 voices at once, release tails included.
constexpr int Polyphony = 64;
// Near the loudness SDL_mixer's own MIDI player gave the tune.
constexpr double Gain = 1.0;

// After the file's last event the tune ends at the first block of sound whose
// peak is below this (of 32767: 60 dB below full scale, where the reverb has
// died away), or this many seconds later at the latest: voices fading below
// hearing can stay active for long.
constexpr int QuietPeak = 32;
constexpr int MaxTailSeconds = 5;

} // namespace media::synth
