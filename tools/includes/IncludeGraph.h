#pragma once
// IncludeGraph: which module folder of the source tree includes which (engine/core, game/shell,
// ...), read from the quoted includes of the headers and sources without compiling anything. The
// layering checks of the test suite and the bossdash_includes tool both read the tree through it.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace includes {

// One include from a file of one module folder to a file of another.
struct Include {
  std::string file;    // the including file, relative to the root: "game/shell/Game.cpp"
  int line = 0;        // 1-based
  std::string target;  // as written: "game/ads/AdsManager.h"
  std::string from;    // the module folders of both: "game/shell"
  std::string to;      // "game/ads"
};

// An edge between two module folders, for leaving known ones out of the cycle search.
using FolderEdge = std::pair<std::string, std::string>;

// The module folder a path of the tree belongs to: its first two parts, so that
// "engine/render/sdl/SdlWindow.h" is engine/render. Empty for a path of fewer parts.
std::string ModuleOf(std::string_view path);

class IncludeGraph {
 public:
  // Reads every .h and .cpp under root/top for each of `tops` ("engine", "game"). Only includes
  // of files under those tops are edges; a library's header or a relative include is not.
  static IncludeGraph Read(const std::filesystem::path& root, const std::vector<std::string>& tops);

  // Every include that runs from one module folder to another, in file and line order.
  const std::vector<Include>& CrossIncludes() const { return crossIncludes_; }
  // How many files were read.
  std::size_t FileCount() const { return fileCount_; }

  // The module folders that lie on a cycle, one sorted group per strongly connected set, with the
  // edges in `ignored` left out of the graph.
  std::vector<std::vector<std::string>> Cycles(const std::set<FolderEdge>& ignored = {}) const;
  // The includes that run between two folders of `group` (one of Cycles()), but `ignored`.
  std::vector<Include> IncludesWithin(const std::vector<std::string>& group,
                                      const std::set<FolderEdge>& ignored = {}) const;
  // Whether any include runs from folder `from` to folder `to`.
  bool HasEdge(const FolderEdge& edge) const;

 private:
  void ReadFile(const std::filesystem::path& root, const std::filesystem::path& file,
                const std::vector<std::string>& tops);

  std::vector<Include> crossIncludes_;
  std::size_t fileCount_ = 0;
};

}  // namespace includes
