// SPDX-License-Identifier: GPL-3.0-or-later
#include "miditune.h"

#include "synthsettings.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace media {

namespace {

struct IntSetting {
    const char *name;
    int value;
};

// Measured by rendering the tune, in CPU seconds a minute of playing:
// SDL_mixer's own settings (44.1 kHz, 256 voices, reverb and chorus) 0.56,
// these 0.23 (docs/PERFORMANCE.md). The chorus would add 0.014; the reverb,
// 0.035, stays: every channel of the tune asks for it.
constexpr IntSetting IntSettings[] = {
    {"synth.polyphony", synth::Polyphony},
    {"synth.chorus.active", 0},
    {"synth.reverb.active", 1},
    {"synth.lock-memory", 0},  // the samples need not be pinned in memory
    // Only the instruments the file uses are read from the sound font.
    {"synth.dynamic-sample-loading", 1},
};

constexpr int MaxTailFrames = synth::Rate * synth::MaxTailSeconds;

int peakOf(const Sint16 *samples, int count)
{
    int peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

} // namespace

MidiTune::MidiTune(const AudioStack &stack, EndNotice ended)
    : stack_(stack), ended_(ended)
{
}

MidiTune::~MidiTune()
{
    if (player_)
        stack_.delete_fluid_player(player_);
    if (synth_)
        stack_.delete_fluid_synth(synth_);
    if (settings_)
        stack_.delete_fluid_settings(settings_);
}

std::unique_ptr<MidiTune> MidiTune::create(const AudioStack &stack, const QByteArray &file, EndNotice ended,
                                           double loudness)
{
    std::unique_ptr<MidiTune> tune(new MidiTune(stack, ended));
    return tune->start(file, loudness) ? std::move(tune) : nullptr;
}

bool MidiTune::start(const QByteArray &file, double loudness)
{
    settings_ = stack_.new_fluid_settings();
    if (!settings_)
        return false;
    for (const IntSetting &setting : IntSettings)
        stack_.fluid_settings_setint(settings_, setting.name, setting.value);
    stack_.fluid_settings_setnum(settings_, "synth.sample-rate", synth::Rate);
    stack_.fluid_settings_setnum(settings_, "synth.gain", synth::Gain * loudness);
    // The player keeps time by the samples written, on no thread of its own.
    stack_.fluid_settings_setstr(settings_, "player.timing-source", "sample");
    synth_ = stack_.new_fluid_synth(settings_);
    if (!synth_)
        return false;
    bool fontLoaded = false;
    for (const char *font : synth::SoundFonts) {
        if (QFileInfo(QFile::decodeName(font)).isFile() && stack_.fluid_synth_sfload(synth_, font, 1) != FLUID_FAILED) {
            fontLoaded = true;
            break;
        }
    }
    if (!fontLoaded)
        return false;
    // Linear interpolation of the samples saves a sixth of the synthesiser's
    // time (0.229 against 0.264). On the tune it differs from the default
    // fourth-order kind by 37 dB below the sound under 2 kHz and 21 dB below
    // it from 2 to 6 kHz, where the tune is 15 dB quieter.
    stack_.fluid_synth_set_interp_method(synth_, -1, FLUID_INTERP_LINEAR);
    player_ = stack_.new_fluid_player(synth_);
    return player_ && stack_.fluid_player_add_mem(player_, file.constData(), std::size_t(file.size())) == FLUID_OK
        && stack_.fluid_player_play(player_) == FLUID_OK;
}

void MidiTune::render(void *tune, Uint8 *stream, int bytes)
{
    static_cast<MidiTune *>(tune)->write(stream, bytes);
}

void MidiTune::write(Uint8 *stream, int bytes)
{
    if (over_) {
        std::memset(stream, 0, std::size_t(bytes));
        return;
    }
    const int frames = bytes / int(sizeof(Sint16) * synth::Channels);
    stack_.fluid_synth_write_s16(synth_, frames, stream, 0, synth::Channels, stream, 1, synth::Channels);
    // Note: the player reports the end some seconds after the file's last
    // tick; the tick tells it first. The file is read in the first block.
    const int total = stack_.fluid_player_get_total_ticks(player_);
    const bool played = stack_.fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING
        || (total > 0 && stack_.fluid_player_get_current_tick(player_) >= total);
    if (!played)
        return;
    tailFrames_ += frames;
    const int peak = peakOf(reinterpret_cast<const Sint16 *>(stream), frames * synth::Channels);
    if (peak < synth::QuietPeak || tailFrames_ >= MaxTailFrames) {
        over_ = true;
        ended_();
    }
}

} // namespace media
