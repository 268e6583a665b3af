#include "engine/io/Resources.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The resource path as a relative path inside the folder, or nothing when it would leave it.
std::optional<fs::path> Confined(std::string_view path) {
  if (path.empty()) {
    return std::nullopt;
  }
  // Works on the text alone, without touching the disk. "Anim/../boss" becomes "boss" and is
  // accepted, while "a/../../x" becomes "../x".
  const fs::path relative = fs::path(path).lexically_normal();
  if (relative.is_absolute() || relative.has_root_name() || relative.empty()) {
    return std::nullopt;
  }
  // After normalising, a relative path can hold ".." only at its front, so the first component
  // decides. A lone "." would be the folder itself.
  const auto first = relative.begin();
  if (first == relative.end() || *first == ".." || *first == ".") {
    return std::nullopt;
  }
  return relative;
}

// Errors count as "not a file" instead of throwing. Directories fail too, so a folder "Anim" does
// not hide "Anim.json".
bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

Resources::Resources() : Resources(DefaultRoot()) {}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Resources::DefaultRoot() {
#ifdef __EMSCRIPTEN__
  // A page's assets are put in its file system before it starts, at the program's folder, the top.
  return "/assets";
#else
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && program.has_parent_path()) {
    return program.parent_path() / "assets";
  }
  Log::Warning("Resources: cannot find the running program (" + ec.message() +
               "); looking for assets in the working folder");
  return fs::current_path(ec) / "assets";
#endif
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path, Missing missing) const {
  const std::optional<fs::path> relative = Confined(path);
  // A refused path is logged and noted even for Quiet lookups, unlike a file that is merely
  // absent.
  if (!relative) {
    Log::Warning("Resources: refused '" + std::string(path) +
                 "': resource paths are relative and stay inside the assets folder");
    NoteMissing(path);
    return std::nullopt;
  }
  const fs::path base = root_ / *relative;
  for (const char* extension : {"", ".json", ".txt"}) {
    fs::path candidate = base;
    // Appends instead of replacing, so "boss.v2" is also tried as "boss.v2.json".
    candidate += extension;
    if (IsFile(candidate)) {
      return candidate;
    }
  }
  if (missing == Missing::Logged) {
    Log::Warning("Resources: no resource '" + std::string(path) + "' in " + root_.string());
    NoteMissing(path);
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  const std::optional<fs::path> file = Find(path, Missing::Logged);
  if (!file) {
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // An empty file is a successful load and gives an empty string, not nullopt.
  if (in.bad() || !in.is_open()) {
    Log::Warning("Resources: cannot read " + file->string());
    return std::nullopt;
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) const {
  std::optional<std::string> text = LoadText(path);
  // LoadText has already logged the reason.
  if (!text) {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Resources::Exists(std::string_view path) const {
  return Find(path, Missing::Quiet).has_value();
}

std::optional<std::filesystem::path> Resources::FullPath(std::string_view path) const {
  return Find(path, Missing::Quiet);
}

void Resources::NoteMissing(std::string_view path) const {
  const std::lock_guard<std::mutex> lock(missedMutex_);
  // A set keeps a path missed repeatedly just once, and sorted.
  missed_.emplace(path);
}

std::vector<std::string> Resources::MissedPaths() const {
  const std::lock_guard<std::mutex> lock(missedMutex_);
  // The copy is made while the lock is still held, so callers can walk it freely.
  return {missed_.begin(), missed_.end()};
}

}  // namespace engine
