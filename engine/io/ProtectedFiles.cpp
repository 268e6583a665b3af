#include "engine/io/ProtectedFiles.h"

#include <sys/stat.h>

#include <system_error>
#include <utility>

#include "engine/io/ResolveLinks.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

ProtectedFiles::ProtectedFiles(std::filesystem::path folder) {
  std::string why;
  std::error_code ec;
  folder_ = ResolveLinks(folder, why).value_or(fs::absolute(folder, ec).lexically_normal());
}

void ProtectedFiles::AddNamesStartingWith(std::string prefix) {
  entries_.push_back({std::move(prefix), Match::Prefix});
}

void ProtectedFiles::AddName(std::string name) {
  entries_.push_back({std::move(name), Match::Exact});
}

void ProtectedFiles::AddFolder(std::string name) {
  entries_.push_back({std::move(name), Match::Folder});
}

bool ProtectedFiles::Covers(const fs::path& resolved) const {
  if (!IsInsideFolder(resolved, folder_) || resolved == folder_)
    return false;
  const fs::path relative = resolved.lexically_relative(folder_);
  const std::string first = relative.begin()->string();
  const bool direct = std::next(relative.begin()) == relative.end();
  for (const Entry& entry : entries_) {
    switch (entry.match) {
      case Match::Prefix:
        if (direct && first.starts_with(entry.name))
          return true;
        break;
      case Match::Exact:
        if (direct && first == entry.name)
          return true;
        break;
      case Match::Folder:
        if (first == entry.name)
          return true;
        break;
    }
  }
  return false;
}

std::string ProtectedFiles::Refusal(const fs::path& path) const {
  std::string why;
  const std::optional<fs::path> resolved = ResolveLinks(path, why);
  if (!resolved)
    return "its links cannot be followed: " + why;
  if (Covers(*resolved))
    return "it is one of the game's own files in " + folder_.string();
  // The same file may be reached under another name, by a hard link or another mount.
  struct stat target {};
  if (::stat(resolved->c_str(), &target) != 0 || !S_ISREG(target.st_mode))
    return {};
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat own {};
    if (::lstat(it->path().c_str(), &own) == 0 && S_ISREG(own.st_mode) && SameFile(own, target) &&
        Covers(it->path()))
      return "it is " + it->path().filename().string() + ", one of the game's own files, under " +
             "another name";
  }
  return {};
}

}  // namespace engine
