#pragma once
// SdlMixerLibrary: the SDL2_mixer functions the device backend plays with, found in the shared
// library when the sound device is first opened. The program does not link SDL2_mixer, which
// brings some sixty libraries of its own (MIDI synthesis, module and MP3 players): a headless run,
// which never opens a device, never pays for resolving them at start. Internal to the backend.

#include <SDL_mixer.h>

#include <string>

namespace engine {

struct SdlMixerLibrary {
  // Loads the library and resolves every function, once per process; later calls give the same
  // table. nullptr and the reason in `error` when the library or a function is missing.
  static const SdlMixerLibrary* Get(std::string& error);

  // Each member has the name and type of the SDL2_mixer function it points at.
  decltype(&::Mix_OpenAudio) Mix_OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) Mix_QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
  decltype(&::Mix_QuickLoad_RAW) Mix_QuickLoad_RAW = nullptr;
  decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) Mix_PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
  decltype(&::Mix_Volume) Mix_Volume = nullptr;
  decltype(&::Mix_Pause) Mix_Pause = nullptr;
  decltype(&::Mix_Resume) Mix_Resume = nullptr;
  decltype(&::Mix_Playing) Mix_Playing = nullptr;
  // The one music stream, for streamed clips.
  decltype(&::Mix_LoadMUS) Mix_LoadMUS = nullptr;
  decltype(&::Mix_FreeMusic) Mix_FreeMusic = nullptr;
  decltype(&::Mix_PlayMusic) Mix_PlayMusic = nullptr;
  decltype(&::Mix_HaltMusic) Mix_HaltMusic = nullptr;
  decltype(&::Mix_VolumeMusic) Mix_VolumeMusic = nullptr;
  decltype(&::Mix_PauseMusic) Mix_PauseMusic = nullptr;
  decltype(&::Mix_ResumeMusic) Mix_ResumeMusic = nullptr;
  decltype(&::Mix_PlayingMusic) Mix_PlayingMusic = nullptr;
};

}  // namespace engine
