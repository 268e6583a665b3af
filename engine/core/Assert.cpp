#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

void AssertFailed(std::string_view condition, std::string_view message, std::string_view file,
                  int line) {
  // Straight to stderr in one write: the log may be silenced (tests) or be what failed.
  const std::string text = "assertion failed: " + std::string(condition) + ": " +
                           std::string(message) + " (" + std::string(file) + ":" +
                           std::to_string(line) + ")\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine
