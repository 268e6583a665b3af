#pragma once
// Files: whole-file operations confined to one root folder, the persistent data directory.
//
// Paths are relative to the root, or absolute inside it ('/'-separated). A path that resolves
// outside the root, by "..", by an absolute path elsewhere or through a symbolic link (a dangling
// one too: ResolveLinks), is refused with a log line and a false or empty result. Writes go to a
// temporary file in the same folder, synced and renamed into place, so a crash never leaves a
// half-written file under the final name.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  // The longest file name whose temporary names still fit the file system's 255-byte limit: the
  // writers here (".<name>.tmp-XXXXXX") and the HTTP downloads (".<name>.part-XXXXXX") add 13
  // bytes at most. Longer names from outside input must be refused before they are used.
  static constexpr std::size_t MAX_NAME_BYTES = 255 - 13;

  // Creates the root (with its parents) when it does not exist yet.
  explicit Files(std::filesystem::path root);

  // The root as an absolute path without symbolic links; game code builds its file paths on it.
  const std::filesystem::path& Root() const { return root_; }

  bool Exists(const std::filesystem::path& path) const;
  bool IsDirectory(const std::filesystem::path& path) const;
  // Creates the folder and any missing parents; true when the folder exists afterwards.
  [[nodiscard]] bool CreateDirectory(const std::filesystem::path& path);
  // Removes a file, or a folder with everything in it; true when nothing is left at the path.
  // The root itself is never removed.
  [[nodiscard]] bool DeleteRecursive(const std::filesystem::path& path);
  // Removes one file (not a folder); true when no file is left at the path.
  [[nodiscard]] bool DeleteFile(const std::filesystem::path& path);

  [[nodiscard]] std::optional<std::string> ReadText(const std::filesystem::path& path) const;
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadBytes(
      const std::filesystem::path& path) const;
  // Replaces the file's content; the folder must exist. True once the new content is on disk.
  [[nodiscard]] bool WriteText(const std::filesystem::path& path, std::string_view text);
  [[nodiscard]] bool WriteBytes(const std::filesystem::path& path,
                                std::span<const std::uint8_t> bytes);
  // Adds `text` at the end of a regular file, creating it when it does not exist; a FIFO or
  // anything else that is not a file is refused (see OutputFile), so a call never blocks. True
  // once all of it was written.
  [[nodiscard]] bool AppendText(const std::filesystem::path& path, std::string_view text);

  // The names of the entries of a folder, sorted; empty when it is missing or refused.
  std::vector<std::string> List(const std::filesystem::path& path) const;
  // The size of a regular file in bytes.
  std::optional<std::uintmax_t> Size(const std::filesystem::path& path) const;

  // The absolute path inside the root that `path` names, or nothing (with a log line) when it
  // would leave the root.
  std::optional<std::filesystem::path> Resolve(const std::filesystem::path& path) const;

 private:
  [[nodiscard]] bool WriteAtomically(const std::filesystem::path& path, const char* data,
                                     std::size_t size);

  std::filesystem::path root_;
};

}  // namespace engine
