// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a MIDI file through FluidSynth into a 16-bit stereo WAV file at the
// rate and loudness the player uses for MIDI files, with the sound font the
// player would pick. The synthesiser's reverb and chorus stay on: at build
// time their cost does not matter.
//
//   zorelan_render_tool <input.mid> <output.wav>

#include "media/synthsettings.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace media;

constexpr int Block = 4096; // frames rendered at a time, as many as the player's
constexpr int MaxTailFrames = synth::Rate * synth::MaxTailSeconds;

template <typename T, auto Delete>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Delete), Delete>>;

void appendLittleEndian(std::vector<char> &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

std::vector<char> wavHeader(std::size_t dataBytes)
{
    constexpr int FrameBytes = synth::Channels * 2;
    std::vector<char> out{'R', 'I', 'F', 'F'};
    appendLittleEndian(out, std::uint32_t(36 + dataBytes), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 1, 2); // PCM
    appendLittleEndian(out, synth::Channels, 2);
    appendLittleEndian(out, synth::Rate, 4);
    appendLittleEndian(out, synth::Rate * FrameBytes, 4);
    appendLittleEndian(out, FrameBytes, 2);
    appendLittleEndian(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    appendLittleEndian(out, std::uint32_t(dataBytes), 4);
    return out;
}

const char *soundFont()
{
    for (const char *font : synth::SoundFonts) {
        if (std::filesystem::is_regular_file(font))
            return font;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <input.mid> <output.wav>\n", argv[0]);
        return 2;
    }
    const char *font = soundFont();
    if (!font) {
        std::fprintf(stderr, "%s: no General MIDI sound font is installed\n", argv[0]);
        return 1;
    }
    Owned<fluid_settings_t, delete_fluid_settings> settings(new_fluid_settings());
    fluid_settings_setnum(settings.get(), "synth.sample-rate", synth::Rate);
    fluid_settings_setnum(settings.get(), "synth.gain", synth::Gain);
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    Owned<fluid_synth_t, delete_fluid_synth> synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), font, 1) == FLUID_FAILED) {
        std::fprintf(stderr, "%s: cannot load the sound font %s\n", argv[0], font);
        return 1;
    }
    Owned<fluid_player_t, delete_fluid_player> player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add(player.get(), argv[1]) != FLUID_OK || fluid_player_play(player.get()) != FLUID_OK) {
        std::fprintf(stderr, "%s: cannot play %s\n", argv[0], argv[1]);
        return 1;
    }

    // The synthesiser's own 16-bit output, dithered from a fixed table: the
    // same input renders the same bytes.
    // It ends where the player ends a MIDI file: at the first quiet block
    // after the last event.
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> block(Block * synth::Channels);
    int peak = 0;
    for (int tail = 0; tail < MaxTailFrames;) {
        fluid_synth_write_s16(synth.get(), Block, block.data(), 0, synth::Channels, block.data(), 1, synth::Channels);
        const int total = fluid_player_get_total_ticks(player.get());
        const bool played = fluid_player_get_status(player.get()) != FLUID_PLAYER_PLAYING
            || (total > 0 && fluid_player_get_current_tick(player.get()) >= total);
        int blockPeak = 0;
        for (std::int16_t s : block)
            blockPeak = std::max(blockPeak, std::abs(int(s)));
        peak = std::max(peak, blockPeak);
        samples.insert(samples.end(), block.begin(), block.end());
        if (played) {
            tail += Block;
            if (blockPeak < synth::QuietPeak)
                break;
        }
    }

    std::vector<char> out = wavHeader(samples.size() * 2);
    for (std::int16_t s : samples)
        appendLittleEndian(out, std::uint32_t(std::uint16_t(s)), 2);
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    std::printf("%s: %.1f s from %s, peak %.1f dB of full scale\n", argv[2],
                double(samples.size() / synth::Channels) / synth::Rate, font,
                peak > 0 ? 20 * std::log10(peak / 32768.0) : -96.0);
    return 0;
}
