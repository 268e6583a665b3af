#include "engine/audio/sdl/SdlMixerLibrary.h"

#include <mutex>
#include <optional>

#include "engine/core/SharedLibraries.h"

namespace engine {
namespace {

// SDL2_mixer 2.x keeps this file name (its ABI version is 0 for the whole 2.x series).
constexpr const char* LIBRARY_FILE = "libSDL2_mixer-2.0.so.0";

// The library stays loaded for the rest of the process: the mixer's thread and decoders may
// outlive any one backend, and unloading buys nothing in a game.
std::optional<SdlMixerLibrary> Open(std::string& error) {
  std::optional<SharedLibraries> library = SharedLibraries::Open({LIBRARY_FILE}, error);
  if (!library)
    return std::nullopt;
  SdlMixerLibrary mix;
#define RESOLVE_SYMBOL(name) library->Find(#name, mix.name)
  RESOLVE_SYMBOL(Mix_OpenAudio);
  RESOLVE_SYMBOL(Mix_CloseAudio);
  RESOLVE_SYMBOL(Mix_QuerySpec);
  RESOLVE_SYMBOL(Mix_AllocateChannels);
  RESOLVE_SYMBOL(Mix_QuickLoad_RAW);
  RESOLVE_SYMBOL(Mix_FreeChunk);
  RESOLVE_SYMBOL(Mix_PlayChannelTimed);
  RESOLVE_SYMBOL(Mix_HaltChannel);
  RESOLVE_SYMBOL(Mix_Volume);
  RESOLVE_SYMBOL(Mix_Pause);
  RESOLVE_SYMBOL(Mix_Resume);
  RESOLVE_SYMBOL(Mix_Playing);
  RESOLVE_SYMBOL(Mix_LoadMUS);
  RESOLVE_SYMBOL(Mix_FreeMusic);
  RESOLVE_SYMBOL(Mix_PlayMusic);
  RESOLVE_SYMBOL(Mix_HaltMusic);
  RESOLVE_SYMBOL(Mix_VolumeMusic);
  RESOLVE_SYMBOL(Mix_PauseMusic);
  RESOLVE_SYMBOL(Mix_ResumeMusic);
  RESOLVE_SYMBOL(Mix_PlayingMusic);
#undef RESOLVE_SYMBOL
  if (!library->Missing().empty()) {
    error = std::string(LIBRARY_FILE) + " lacks " + library->Missing();
    library->Close();
    return std::nullopt;
  }
  return mix;
}

}  // namespace

const SdlMixerLibrary* SdlMixerLibrary::Get(std::string& error) {
  // A failure is not remembered: a later device open says the same reason afresh.
  static std::mutex mutex;
  static std::optional<SdlMixerLibrary> loaded;
  const std::lock_guard lock(mutex);
  if (!loaded)
    loaded = Open(error);
  return loaded ? &*loaded : nullptr;
}

}  // namespace engine
