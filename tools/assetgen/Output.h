#pragma once
// Output: the assets folder being generated. Every file goes through it, so each lands atomically
// (written beside its place, then renamed), nothing escapes the folder, and the manifest lists
// exactly what was made. Safe to call from the generator's worker threads.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct OutputEntry {
  std::string path;  // Relative to the assets folder, with forward slashes.
  std::string kind;  // "atlas", "image", "sound", "video", "catalogue", ...
  std::uint64_t bytes = 0;
};

class Output {
 public:
  explicit Output(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // Writes `bytes` to `relativePath`; returns false (with one log line) when the path is not a
  // plain relative path inside the folder or the file cannot be written.
  bool Write(std::string_view relativePath, std::span<const std::uint8_t> bytes,
             std::string_view kind);
  bool WriteText(std::string_view relativePath, std::string_view text, std::string_view kind);
  // A picture the game shows (kind "image", or "atlas-image" for a sprite sheet) also gets a QOI
  // copy beside it ("x.qoi" for "x.png", kind "picture copy"): the file the game reads, the PNG
  // staying for everything else.
  bool WritePng(std::string_view relativePath, const Canvas& canvas, std::string_view kind);
  // Records a file that a helper program wrote in place (the encoded videos).
  bool Adopt(std::string_view relativePath, std::string_view kind);

  // The full path of a relative one; empty when the relative path is not acceptable.
  std::filesystem::path Resolve(std::string_view relativePath) const;

  // Every file written so far, sorted by path.
  std::vector<OutputEntry> Entries() const;

  // Remembers that a generator failed; the program then exits with an error.
  void Fail(std::string_view message);
  bool Failed() const;

 private:
  bool WriteQoiCopy(std::string_view pngPath, std::span<const std::uint8_t> png);
  void Record(std::string_view relativePath, std::string_view kind, std::uint64_t bytes);

  std::filesystem::path root_;
  mutable std::mutex mutex_;
  std::vector<OutputEntry> entries_;
  bool failed_ = false;
};

}  // namespace assetgen
