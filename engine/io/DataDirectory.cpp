#include "engine/io/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {

// An unset variable reads as an empty one, so callers test only for emptiness. The view points
// into the environment, hence both callers copy it into a path at once.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::filesystem::path DefaultDataDirectory(std::string_view folderName) {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const std::filesystem::path xdg(Environment("XDG_DATA_HOME")); xdg.is_absolute()) {
    return xdg / folderName;
  }
  std::filesystem::path home(Environment("HOME"));
  if (home.empty()) {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
      home = user->pw_dir;
    }
  }
  if (home.empty()) {
    std::error_code ec;
    std::filesystem::path fallback = std::filesystem::temp_directory_path(ec) / folderName;
    Log::Warning("DataDirectory: no home folder is known; keeping data in " + fallback.string());
    return fallback;
  }
  return home / ".local" / "share" / folderName;
}

}  // namespace engine
