// SdlMixerLibrary for a program that links SDL2_mixer (the web build, where nothing is loaded at
// run time): the table points at the linked functions, and the mixer is always there.

#include "engine/audio/sdl/SdlMixerLibrary.h"

namespace engine {

const SdlMixerLibrary* SdlMixerLibrary::Get(std::string&) {
  static const SdlMixerLibrary linked = [] {
    SdlMixerLibrary mix;
#define LINK_SYMBOL(name) mix.name = &::name
    LINK_SYMBOL(Mix_OpenAudio);
    LINK_SYMBOL(Mix_CloseAudio);
    LINK_SYMBOL(Mix_QuerySpec);
    LINK_SYMBOL(Mix_AllocateChannels);
    LINK_SYMBOL(Mix_QuickLoad_RAW);
    LINK_SYMBOL(Mix_FreeChunk);
    LINK_SYMBOL(Mix_PlayChannelTimed);
    LINK_SYMBOL(Mix_HaltChannel);
    LINK_SYMBOL(Mix_Volume);
    LINK_SYMBOL(Mix_Pause);
    LINK_SYMBOL(Mix_Resume);
    LINK_SYMBOL(Mix_Playing);
    LINK_SYMBOL(Mix_LoadMUS);
    LINK_SYMBOL(Mix_FreeMusic);
    LINK_SYMBOL(Mix_PlayMusic);
    LINK_SYMBOL(Mix_HaltMusic);
    LINK_SYMBOL(Mix_VolumeMusic);
    LINK_SYMBOL(Mix_PauseMusic);
    LINK_SYMBOL(Mix_ResumeMusic);
    LINK_SYMBOL(Mix_PlayingMusic);
#undef LINK_SYMBOL
    return mix;
  }();
  return &linked;
}

}  // namespace engine
