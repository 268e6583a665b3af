#pragma once
// ProtectedFiles: the game's own files in its data directory (its settings store with the
// store's journals, its caches), which no file a player names (a recording, a state dump, a
// screenshot, the log) may be written over. Everything else, inside the data directory or not,
// stays the player's to name.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ProtectedFiles {
 public:
  // `folder` is the data directory; it need not exist yet.
  explicit ProtectedFiles(std::filesystem::path folder);

  // Protects every entry of the folder whose name begins with `prefix` ("settings.db" covers its
  // -wal, -shm and -journal files and the copies of a damaged store).
  void AddNamesStartingWith(std::string prefix);
  // Protects the entry named `name` exactly.
  void AddName(std::string name);
  // Protects the folder `name` and everything inside it.
  void AddFolder(std::string name);

  // Why `path` must not be written, in plain words; empty when it may. Links are resolved as
  // ResolveLinks does (a dangling one too), and an existing file that is a protected one under
  // another name (a hard link) is refused as well.
  std::string Refusal(const std::filesystem::path& path) const;

 private:
  enum class Match { Prefix, Exact, Folder };
  struct Entry {
    std::string name;
    Match match;
  };
  bool Covers(const std::filesystem::path& resolved) const;

  std::filesystem::path folder_;
  std::vector<Entry> entries_;
};

}  // namespace engine
