#include "IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

namespace includes {
namespace {

// The quoted target of an include directive ("#include", "# include" and the like), or empty.
std::string QuotedInclude(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != '#')
    return {};
  i = line.find_first_not_of(" \t", i + 1);
  constexpr std::string_view kDirective = "include";
  if (i == std::string_view::npos || line.substr(i, kDirective.size()) != kDirective)
    return {};
  i = line.find_first_not_of(" \t", i + kDirective.size());
  if (i == std::string_view::npos || line[i] != '"')
    return {};
  const std::size_t end = line.find('"', i + 1);
  if (end == std::string_view::npos)
    return {};
  return std::string(line.substr(i + 1, end - i - 1));
}

bool UnderOneOf(std::string_view path, const std::vector<std::string>& tops) {
  return std::any_of(tops.begin(), tops.end(), [path](const std::string& top) {
    return path.size() > top.size() && path.substr(0, top.size()) == top && path[top.size()] == '/';
  });
}

}  // namespace

std::string ModuleOf(std::string_view path) {
  const std::size_t first = path.find('/');
  if (first == std::string_view::npos)
    return {};
  const std::size_t second = path.find('/', first + 1);
  if (second == std::string_view::npos)
    return {};
  return std::string(path.substr(0, second));
}

IncludeGraph IncludeGraph::Read(const std::filesystem::path& root,
                                const std::vector<std::string>& tops) {
  IncludeGraph graph;
  std::vector<std::filesystem::path> files;
  for (const std::string& top : tops) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root / top, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::string extension = it->path().extension().string();
      if (it->is_regular_file(ec) && (extension == ".h" || extension == ".cpp"))
        files.push_back(it->path());
    }
  }
  // Directory order differs between file systems; the listing should not.
  std::sort(files.begin(), files.end());
  for (const auto& file : files)
    graph.ReadFile(root, file, tops);
  return graph;
}

void IncludeGraph::ReadFile(const std::filesystem::path& root, const std::filesystem::path& file,
                            const std::vector<std::string>& tops) {
  const std::string relative = file.lexically_relative(root).generic_string();
  const std::string from = ModuleOf(relative);
  ++fileCount_;
  std::ifstream in(file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string target = QuotedInclude(line);
    if (target.empty() || !UnderOneOf(target, tops))
      continue;
    std::string to = ModuleOf(target);
    if (!to.empty() && to != from)
      crossIncludes_.push_back({relative, number, target, from, std::move(to)});
  }
}

bool IncludeGraph::HasEdge(const FolderEdge& edge) const {
  return std::any_of(crossIncludes_.begin(), crossIncludes_.end(), [&edge](const Include& i) {
    return i.from == edge.first && i.to == edge.second;
  });
}

std::vector<std::vector<std::string>> IncludeGraph::Cycles(
    const std::set<FolderEdge>& ignored) const {
  std::map<std::string, std::set<std::string>> next;
  for (const Include& include : crossIncludes_) {
    if (ignored.count({include.from, include.to}))
      continue;
    next[include.from].insert(include.to);
    next[include.to];
  }
  // Tarjan's strongly connected components; the tree has a few dozen folders, so recursion depth
  // is no concern.
  struct Mark {
    int index = -1;
    int low = 0;
    bool onStack = false;
  };
  std::map<std::string, Mark> marks;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> groups;
  int counter = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    Mark& mark = marks[folder];
    mark.index = mark.low = counter++;
    mark.onStack = true;
    stack.push_back(folder);
    for (const std::string& to : next[folder]) {
      if (marks[to].index < 0) {
        visit(to);
        marks[folder].low = std::min(marks[folder].low, marks[to].low);
      } else if (marks[to].onStack) {
        marks[folder].low = std::min(marks[folder].low, marks[to].index);
      }
    }
    if (marks[folder].low != marks[folder].index)
      return;
    std::vector<std::string> group;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      marks[member].onStack = false;
      group.push_back(member);
    } while (member != folder);
    if (group.size() > 1) {
      std::sort(group.begin(), group.end());
      groups.push_back(std::move(group));
    }
  };
  for (const auto& [folder, targets] : next) {
    if (marks[folder].index < 0)
      visit(folder);
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

std::vector<Include> IncludeGraph::IncludesWithin(const std::vector<std::string>& group,
                                                  const std::set<FolderEdge>& ignored) const {
  const std::set<std::string> members(group.begin(), group.end());
  std::vector<Include> within;
  for (const Include& include : crossIncludes_) {
    if (members.count(include.from) && members.count(include.to) &&
        !ignored.count({include.from, include.to}))
      within.push_back(include);
  }
  return within;
}

}  // namespace includes
