#include "engine/audio/sdl/AlsaMessages.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SharedLibraries.h"

namespace engine {
namespace {

// ALSA's handler type and setter (alsa/error.h), declared here so the engine needs neither the
// ALSA headers nor a link to the library.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void ToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  std::string message = std::string("sound: ALSA ") + (file ? file : "?") + ":" +
                        std::to_string(line) + " (" + (function ? function : "?") + ") " + text;
  if (err != 0)
    message += " (error " + std::to_string(err) + ")";
  Log::Info(message);
}

}  // namespace

void AlsaMessages::RouteToLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::string error;
    auto library = SharedLibraries::Open({"libasound.so.2"}, error);
    if (!library) {
      Log::Info("sound: " + error + "; ALSA is not used");
      return;
    }
    AlsaSetErrorHandler setHandler = nullptr;
    library->Find("snd_lib_error_set_handler", setHandler);
    if (setHandler)
      setHandler(&ToLog);
    // The library stays loaded (SharedLibraries never unloads by itself), so the handler stays in
    // place for SDL's driver, which opens the same library.
  });
}

}  // namespace engine
