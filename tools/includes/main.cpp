// bossdash_includes: prints the include graph of engine/ and game/ between module folders, to see
// the layering before changing it.
//
//   bossdash_includes ROOT                 every folder edge with its count, then the cycles and
//                                          the includes that close them
//   bossdash_includes ROOT --from FOLDER   every include out of FOLDER (game/shell), file:line

#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "IncludeGraph.h"

namespace {

void PrintInclude(const includes::Include& include) {
  std::cout << "  " << include.file << ":" << include.line << " -> " << include.target << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string_view(argv[2]) == "--from")) {
    std::cerr << "usage: bossdash_includes ROOT [--from FOLDER]\n";
    return 2;
  }
  const auto graph = includes::IncludeGraph::Read(argv[1], {"engine", "game"});
  if (graph.FileCount() == 0) {
    std::cerr << "bossdash_includes: no engine/ or game/ sources under " << argv[1] << "\n";
    return 1;
  }
  if (argc == 4) {
    for (const auto& include : graph.CrossIncludes()) {
      if (include.from == argv[3])
        PrintInclude(include);
    }
    return 0;
  }
  std::map<includes::FolderEdge, int> counts;
  for (const auto& include : graph.CrossIncludes())
    ++counts[{include.from, include.to}];
  std::cout << "folder edges (includes):\n";
  for (const auto& [edge, count] : counts)
    std::cout << "  " << edge.first << " -> " << edge.second << " (" << count << ")\n";
  const auto cycles = graph.Cycles();
  std::cout << "cycles: " << cycles.size() << "\n";
  for (const auto& group : cycles) {
    std::cout << "cycle:";
    for (const auto& folder : group)
      std::cout << " " << folder;
    std::cout << "\n";
    for (const auto& include : graph.IncludesWithin(group))
      PrintInclude(include);
  }
  return 0;
}
