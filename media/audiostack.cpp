// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiostack.h"

#include <QLibrary>

#include <memory>

namespace media {

namespace {

// The libraries by their ABI names, the major versions these headers
// describe. SDL_mixer brings SDL and FluidSynth in with it.
constexpr const char *MixerLibrary = "SDL2_mixer-2.0";
constexpr int MixerVersion = 0;
constexpr const char *SdlLibrary = "SDL2-2.0";
constexpr int SdlVersion = 0;
constexpr const char *SynthLibrary = "fluidsynth";
constexpr int SynthVersion = 3;
// SDL's ALSA output loads it; its own errors go to standard error.
constexpr const char *AlsaLibrary = "asound";
constexpr int AlsaVersion = 2;

// A machine without a sound card is nothing to report: ALSA's lines on
// failing to open its default device are dropped.
void dropAlsaError(const char *, int, const char *, int, const char *, ...) {}

void silenceAlsa()
{
    using ErrorHandler = void (*)(const char *, int, const char *, int, const char *, ...);
    QLibrary alsa(QString::fromLatin1(AlsaLibrary), AlsaVersion);
    if (!alsa.load())
        return;
    if (auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(alsa.resolve("snd_lib_error_set_handler")))
        setHandler(dropAlsaError);
}

template <typename Function>
bool resolve(QLibrary &library, Function &function, const char *name)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

#define ZORELAN_RESOLVE(library, name) resolve(library, stack.name, #name)

std::unique_ptr<AudioStack> load()
{
    QLibrary mixer(QString::fromLatin1(MixerLibrary), MixerVersion);
    QLibrary sdl(QString::fromLatin1(SdlLibrary), SdlVersion);
    QLibrary synth(QString::fromLatin1(SynthLibrary), SynthVersion);
    if (!mixer.load() || !sdl.load() || !synth.load())
        return nullptr;

    auto loaded = std::make_unique<AudioStack>();
    AudioStack &stack = *loaded;
    const bool complete = ZORELAN_RESOLVE(sdl, SDL_SetHint) && ZORELAN_RESOLVE(sdl, SDL_InitSubSystem)
        && ZORELAN_RESOLVE(sdl, SDL_QuitSubSystem) && ZORELAN_RESOLVE(sdl, SDL_RWFromFile)
        && ZORELAN_RESOLVE(mixer, Mix_Init) && ZORELAN_RESOLVE(mixer, Mix_Quit)
        && ZORELAN_RESOLVE(mixer, Mix_OpenAudioDevice) && ZORELAN_RESOLVE(mixer, Mix_CloseAudio)
        && ZORELAN_RESOLVE(mixer, Mix_LoadMUSType_RW) && ZORELAN_RESOLVE(mixer, Mix_PlayMusic)
        && ZORELAN_RESOLVE(mixer, Mix_VolumeMusic)
        && ZORELAN_RESOLVE(mixer, Mix_HaltMusic) && ZORELAN_RESOLVE(mixer, Mix_FreeMusic)
        && ZORELAN_RESOLVE(mixer, Mix_HookMusic) && ZORELAN_RESOLVE(mixer, Mix_HookMusicFinished)
        && ZORELAN_RESOLVE(synth, fluid_set_log_function) && ZORELAN_RESOLVE(synth, new_fluid_settings)
        && ZORELAN_RESOLVE(synth, delete_fluid_settings) && ZORELAN_RESOLVE(synth, fluid_settings_setint)
        && ZORELAN_RESOLVE(synth, fluid_settings_setnum) && ZORELAN_RESOLVE(synth, fluid_settings_setstr)
        && ZORELAN_RESOLVE(synth, new_fluid_synth) && ZORELAN_RESOLVE(synth, delete_fluid_synth)
        && ZORELAN_RESOLVE(synth, fluid_synth_sfload)
        && ZORELAN_RESOLVE(synth, fluid_synth_set_interp_method) && ZORELAN_RESOLVE(synth, fluid_synth_write_s16)
        && ZORELAN_RESOLVE(synth, new_fluid_player)
        && ZORELAN_RESOLVE(synth, delete_fluid_player) && ZORELAN_RESOLVE(synth, fluid_player_add_mem)
        && ZORELAN_RESOLVE(synth, fluid_player_play) && ZORELAN_RESOLVE(synth, fluid_player_get_status)
        && ZORELAN_RESOLVE(synth, fluid_player_get_current_tick) && ZORELAN_RESOLVE(synth, fluid_player_get_total_ticks);
    if (!complete)
        return nullptr;
    // Note: a library that lacks a function is left loaded; nothing calls it.
    // The synthesiser would otherwise write its warnings on standard error.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        stack.fluid_set_log_function(level, nullptr, nullptr);
    silenceAlsa();
    return loaded;
}

#undef ZORELAN_RESOLVE

} // namespace

const AudioStack *audioStack()
{
    // Never freed: a worker left behind at exit may still be calling it.
    static const AudioStack *const stack = load().release();
    return stack;
}

} // namespace media
