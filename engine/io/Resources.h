#pragma once
// Resources: read-only text and byte assets found by path under one assets folder.
//
// Paths are relative and '/'-separated ("Anim/boss"). A path given without its extension also
// finds the file with ".json" or ".txt" appended, tried in that order after the path as given. A
// path that is absolute or climbs out of the folder with ".." is refused with a log line. The
// folder's own links are trusted: the build lays it out, not the players.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // Reads from the "assets" folder beside the running program.
  Resources();
  explicit Resources(std::filesystem::path root);

  // The running program's folder (from /proc/self/exe) joined with "assets"; the working folder's
  // "assets" when the program's location cannot be read. In a page: /assets, where the page's
  // file system holds them.
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& Root() const { return root_; }

  // Each logs one line when the path is refused or (for the loads) when nothing is found.
  [[nodiscard]] std::optional<std::string> LoadText(std::string_view path) const;
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path) const;
  bool Exists(std::string_view path) const;
  // The file a load of `path` reads, or nothing when there is none or the path is refused.
  std::optional<std::filesystem::path> FullPath(std::string_view path) const;

  // The paths asked for and not found: every failed load, and what callers that look a file up
  // with FullPath report with NoteMissing when its absence is an error. A missing picture shows
  // as nothing at all, so this is how a check (a test loading every scene) finds a renamed one.
  // Safe to call from worker threads.
  void NoteMissing(std::string_view path) const;
  std::vector<std::string> MissedPaths() const;

 private:
  enum class Missing { Quiet, Logged };
  std::optional<std::filesystem::path> Find(std::string_view path, Missing missing) const;

  std::filesystem::path root_;
  mutable std::mutex missedMutex_;
  mutable std::set<std::string, std::less<>> missed_;
};

}  // namespace engine
