#include "tools/assetgen/Output.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/io/QoiCodec.h"

namespace assetgen {

namespace {

// Compares whole path components, so "a/../b" is refused but "a..b" passes. A leading slash must
// be refused because joining an absolute path to root_ would discard root_.
bool IsPlainRelative(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) {
    return false;
  }
  const std::filesystem::path p(path);
  for (const auto& part : p) {
    if (part == ".." || part == ".") {
      return false;
    }
  }
  return true;
}

}  // namespace

Output::Output(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Output::Resolve(std::string_view relativePath) const {
  if (!IsPlainRelative(relativePath)) {
    return {};
  }
  return root_ / std::filesystem::path(relativePath);
}

// Each false return has already gone through Fail, so callers need not report it again. Threads
// must write different paths, as the temporary name depends only on the target.
bool Output::Write(std::string_view relativePath, std::span<const std::uint8_t> bytes,
                   std::string_view kind) {
  const std::filesystem::path target = Resolve(relativePath);
  if (target.empty()) {
    Fail("refusing to write outside the assets folder: " + std::string(relativePath));
    return false;
  }
  std::error_code error;
  // An error here is not tested: if the folder is missing, the stream below fails to open and that
  // is reported.
  std::filesystem::create_directories(target.parent_path(), error);
  std::filesystem::path temporary = target;
  temporary += ".part";
  {
    // The inner block closes the stream before the rename.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      Fail("cannot write " + temporary.string());
      return false;
    }
  }
  // The temporary sits in the target's own folder, so this replaces any older file without
  // crossing file systems.
  std::filesystem::rename(temporary, target, error);
  if (error) {
    Fail("cannot move " + temporary.string() + " into place: " + error.message());
    return false;
  }
  Record(relativePath, kind, bytes.size());
  return true;
}

bool Output::WriteText(std::string_view relativePath, std::string_view text,
                       std::string_view kind) {
  return Write(relativePath,
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), kind);
}

bool Output::WritePng(std::string_view relativePath, const Canvas& canvas, std::string_view kind) {
  const std::vector<std::uint8_t> bytes = canvas.EncodePng();
  if (bytes.empty()) {
    Fail("cannot encode " + std::string(relativePath));
    return false;
  }
  if (!Write(relativePath, bytes, kind))
    return false;
  return (kind != "image" && kind != "atlas-image") || WriteQoiCopy(relativePath, bytes);
}

bool Output::WriteQoiCopy(std::string_view pngPath, std::span<const std::uint8_t> png) {
  // Made from the PNG's own bytes, decoded as the game decodes them, so both files hold the very
  // same pixels (cairo's surface is premultiplied; the PNG is not).
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels,
                            4),
      &stbi_image_free);
  const std::vector<std::uint8_t> qoi =
      rgba ? engine::QoiCodec::Encode(
                 std::span(rgba.get(), static_cast<std::size_t>(width) * height * 4), width, height)
           : std::vector<std::uint8_t>();
  std::string path(pngPath);
  if (qoi.empty() || !path.ends_with(".png")) {
    Fail("cannot make the QOI copy of " + path);
    return false;
  }
  path.replace(path.size() - 4, 4, ".qoi");
  return Write(path, qoi, "picture copy");
}

bool Output::Adopt(std::string_view relativePath, std::string_view kind) {
  const std::filesystem::path target = Resolve(relativePath);
  std::error_code error;
  // The size is read now, so the helper program must have finished writing. A refused path leaves
  // error unset, hence both tests below.
  const auto size = target.empty() ? 0 : std::filesystem::file_size(target, error);
  if (target.empty() || error) {
    Fail("missing generated file " + std::string(relativePath));
    return false;
  }
  Record(relativePath, kind, size);
  return true;
}

void Output::Record(std::string_view relativePath, std::string_view kind, std::uint64_t bytes) {
  std::lock_guard lock(mutex_);
  // Writing a path again updates its entry, so it is listed once with the latest size.
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [&](const OutputEntry& e) { return e.path == relativePath; });
  if (found != entries_.end()) {
    found->kind = kind;
    found->bytes = bytes;
    return;
  }
  entries_.push_back(OutputEntry{std::string(relativePath), std::string(kind), bytes});
}

std::vector<OutputEntry> Output::Entries() const {
  std::lock_guard lock(mutex_);
  std::vector<OutputEntry> sorted = entries_;
  // Sorting the copy makes the order independent of which worker finished first.
  std::sort(sorted.begin(), sorted.end(),
            [](const OutputEntry& a, const OutputEntry& b) { return a.path < b.path; });
  return sorted;
}

void Output::Fail(std::string_view message) {
  std::lock_guard lock(mutex_);
  // The explicit length is needed because a string_view may lack a terminating null.
  std::fprintf(stderr, "assetgen: error: %.*s\n", static_cast<int>(message.size()), message.data());
  failed_ = true;
}

bool Output::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace assetgen
