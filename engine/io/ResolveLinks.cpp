#include "engine/io/ResolveLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// As the kernel does (MAXSYMLINKS): more links than this on one path is taken for a loop.
constexpr int MAX_LINKS = 40;

void PushComponents(std::deque<fs::path>& pending, const fs::path& path) {
  std::vector<fs::path> parts;
  for (const fs::path& part : path.relative_path())
    parts.push_back(part);
  for (auto it = parts.rbegin(); it != parts.rend(); ++it)
    pending.push_front(*it);
}

}  // namespace

std::optional<fs::path> ResolveLinks(const fs::path& path, std::string& why) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  std::deque<fs::path> pending;
  PushComponents(pending, absolute);
  fs::path resolved = absolute.root_path();
  bool missing = false;  // a component did not exist: the rest is taken as written
  int links = 0;
  while (!pending.empty()) {
    const fs::path part = pending.front();
    pending.pop_front();
    if (part.empty() || part == ".")
      continue;
    if (part == "..") {
      resolved = resolved.parent_path();
      continue;
    }
    fs::path next = resolved / part;
    if (missing) {
      resolved = std::move(next);
      continue;
    }
    struct stat info {};
    if (::lstat(next.c_str(), &info) != 0) {
      if (errno != ENOENT && errno != ENOTDIR) {
        why = std::error_code(errno, std::generic_category()).message();
        return std::nullopt;
      }
      missing = true;
      resolved = std::move(next);
      continue;
    }
    if (!S_ISLNK(info.st_mode)) {
      resolved = std::move(next);
      continue;
    }
    if (++links > MAX_LINKS) {
      why = "too many levels of symbolic links";
      return std::nullopt;
    }
    const fs::path target = fs::read_symlink(next, ec);
    if (ec) {
      why = ec.message();
      return std::nullopt;
    }
    // The target's components take the link's place; an absolute target starts again at the root.
    if (target.is_absolute())
      resolved = target.root_path();
    PushComponents(pending, target);
  }
  return resolved;
}

bool IsInsideFolder(const fs::path& path, const fs::path& folder) {
  auto pathIt = path.begin();
  for (auto folderIt = folder.begin(); folderIt != folder.end(); ++folderIt, ++pathIt) {
    if (folderIt->empty())
      continue;  // A trailing separator on the folder adds an empty last component.
    if (pathIt == path.end() || *pathIt != *folderIt)
      return false;
  }
  return true;
}

}  // namespace engine
