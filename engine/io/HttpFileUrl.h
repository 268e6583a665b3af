#pragma once
// HttpFileUrl: reads file:// addresses for the HTTP client without curl. The game's own files (the
// bundled demo catalogue, its pictures and its video) come through the client like any download,
// on the first start of a day among others; reading them must not load libcurl and its TLS stack,
// and must work on a machine without libcurl.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class HttpFileUrl {
 public:
  // True when the scheme of `url` is file, in any case.
  static bool Is(std::string_view url);

  // The local file a file:// address names: its path percent-decoded, the query and fragment left
  // out. nullopt and the reason in `why` when the address names another machine (only an empty
  // host, "localhost" and 127.0.0.1 are this one), has no absolute path, or has an escape that is
  // not two hex digits or decodes to a NUL.
  static std::optional<std::filesystem::path> LocalPath(std::string_view url, std::string& why);

  // The address as it may appear in the log: up to its query or fragment.
  static std::string Loggable(std::string_view url);
};

}  // namespace engine
