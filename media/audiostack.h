// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

namespace media {

// The functions of SDL, SDL_mixer and FluidSynth that the player calls. The
// libraries and the forty behind them are not linked into the program: they
// are loaded the first time music is played, on the music worker, so that a
// start without music pays nothing for them. The headers still give every
// pointer its exact type.
struct AudioStack {
    decltype(&::SDL_SetHint) SDL_SetHint;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem;
    decltype(&::SDL_RWFromFile) SDL_RWFromFile;

    decltype(&::Mix_Init) Mix_Init;
    decltype(&::Mix_Quit) Mix_Quit;
    decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio;
    decltype(&::Mix_LoadMUSType_RW) Mix_LoadMUSType_RW;
    decltype(&::Mix_PlayMusic) Mix_PlayMusic;
    decltype(&::Mix_VolumeMusic) Mix_VolumeMusic;
    decltype(&::Mix_HaltMusic) Mix_HaltMusic;
    decltype(&::Mix_FreeMusic) Mix_FreeMusic;
    decltype(&::Mix_HookMusic) Mix_HookMusic;
    decltype(&::Mix_HookMusicFinished) Mix_HookMusicFinished;

    decltype(&::fluid_set_log_function) fluid_set_log_function;
    decltype(&::new_fluid_settings) new_fluid_settings;
    decltype(&::delete_fluid_settings) delete_fluid_settings;
    decltype(&::fluid_settings_setint) fluid_settings_setint;
    decltype(&::fluid_settings_setnum) fluid_settings_setnum;
    decltype(&::fluid_settings_setstr) fluid_settings_setstr;
    decltype(&::new_fluid_synth) new_fluid_synth;
    decltype(&::delete_fluid_synth) delete_fluid_synth;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload;
    decltype(&::fluid_synth_set_interp_method) fluid_synth_set_interp_method;
    decltype(&::fluid_synth_write_s16) fluid_synth_write_s16;
    decltype(&::new_fluid_player) new_fluid_player;
    decltype(&::delete_fluid_player) delete_fluid_player;
    decltype(&::fluid_player_add_mem) fluid_player_add_mem;
    decltype(&::fluid_player_play) fluid_player_play;
    decltype(&::fluid_player_get_status) fluid_player_get_status;
    decltype(&::fluid_player_get_current_tick) fluid_player_get_current_tick;
    decltype(&::fluid_player_get_total_ticks) fluid_player_get_total_ticks;
};

// Loads the libraries once and gives their functions, or null when one of
// them is missing or lacks a function (the program then plays nothing). The
// libraries stay loaded until the process ends. Safe from any thread; the
// first call takes some milliseconds.
const AudioStack *audioStack();

} // namespace media
