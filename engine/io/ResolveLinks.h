#pragma once
// ResolveLinks: the one rule by which the game follows symbolic links, for the files of its data
// directory and for the files a player names on the command line alike.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// `path` made absolute with every symbolic link along it resolved, the last component's too, also
// when the link's target does not exist: a dangling link names the place a write through it would
// create. Components that do not exist are kept as written ("." and ".." taken lexically after
// them). Nothing, with the reason in `why`, when the links loop or one cannot be read.
std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& path,
                                                  std::string& why);

// True when `path` is `folder` or lies below it, comparing whole components of the two paths as
// they are (resolve both first).
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace engine
