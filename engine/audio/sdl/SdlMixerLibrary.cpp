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
#define BOSSDASH_RESOLVE(name) library->Find(#name, mix.name)
  BOSSDASH_RESOLVE(Mix_OpenAudio);
  BOSSDASH_RESOLVE(Mix_CloseAudio);
  BOSSDASH_RESOLVE(Mix_QuerySpec);
  BOSSDASH_RESOLVE(Mix_AllocateChannels);
  BOSSDASH_RESOLVE(Mix_QuickLoad_RAW);
  BOSSDASH_RESOLVE(Mix_FreeChunk);
  BOSSDASH_RESOLVE(Mix_PlayChannelTimed);
  BOSSDASH_RESOLVE(Mix_HaltChannel);
  BOSSDASH_RESOLVE(Mix_Volume);
  BOSSDASH_RESOLVE(Mix_Pause);
  BOSSDASH_RESOLVE(Mix_Resume);
  BOSSDASH_RESOLVE(Mix_Playing);
  BOSSDASH_RESOLVE(Mix_LoadMUS);
  BOSSDASH_RESOLVE(Mix_FreeMusic);
  BOSSDASH_RESOLVE(Mix_PlayMusic);
  BOSSDASH_RESOLVE(Mix_HaltMusic);
  BOSSDASH_RESOLVE(Mix_VolumeMusic);
  BOSSDASH_RESOLVE(Mix_PauseMusic);
  BOSSDASH_RESOLVE(Mix_ResumeMusic);
  BOSSDASH_RESOLVE(Mix_PlayingMusic);
#undef BOSSDASH_RESOLVE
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
