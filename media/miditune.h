// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiostack.h"

#include <QByteArray>

#include <memory>

namespace media {

// A MIDI file played by FluidSynth with our settings: a capped polyphony, the
// reverb the tune asks for and no chorus. The synthesiser writes 16-bit
// samples of synth::Channels channels at synth::Rate straight into the mixer's
// music stream, on the audio thread.
class MidiTune {
public:
    using EndNotice = void (*)();

    // The file's bytes are parsed as they play, at `loudness` (0 to 1) of the
    // synthesiser's usual gain. Null when no sound font loads or the
    // synthesiser cannot be made.
    static std::unique_ptr<MidiTune> create(const AudioStack &stack, const QByteArray &file, EndNotice ended,
                                            double loudness);
    ~MidiTune();

    MidiTune(const MidiTune &) = delete;
    MidiTune &operator=(const MidiTune &) = delete;

    // The mixer's music hook: fills `bytes` bytes of `tune`'s sound. Once the
    // file has played and its last notes have died away (synth::QuietPeak) it
    // calls the end notice, once, and writes silence.
    static void render(void *tune, Uint8 *stream, int bytes);

private:
    MidiTune(const AudioStack &stack, EndNotice ended);
    bool start(const QByteArray &file, double loudness);
    void write(Uint8 *stream, int bytes);

    const AudioStack &stack_;
    EndNotice ended_;
    fluid_settings_t *settings_ = nullptr;
    fluid_synth_t *synth_ = nullptr;
    fluid_player_t *player_ = nullptr;
    int tailFrames_ = 0; // written since the file's last event
    bool over_ = false;
};

} // namespace media
