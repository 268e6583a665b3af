// The layering of the source tree, read from its includes: no cycle between module folders, the
// shell a floor that includes nothing of the game above it but anim and scenekit, and the boot
// layer on top, included by nothing in game/. A small tree of real files shows first that the
// reader finds what it should.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "IncludeGraph.h"
#include "support/TempFolder.h"

namespace {

using includes::Include;
using includes::IncludeGraph;

std::string Where(const Include& include) {
  return include.file + ":" + std::to_string(include.line) + " includes " + include.target;
}

void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(IncludeGraph, ReadsQuotedIncludesOfTheTreeOnlyAndNamesTheirModuleFolders) {
  testsupport::TempFolder root;
  struct Case {
    const char* line;
    const char* to;  // the folder reached, or nullptr for no edge
  };
  const Case cases[] = {
      {"#include \"engine/b/B.h\"", "engine/b"},
      {"  #  include \"engine/c/deep/C.h\"", "engine/c"},
      {"#include \"game/d/D.h\"  // why", "game/d"},
      {"#include \"engine/a/Own.h\"", nullptr},  // within its own folder
      {"#include <engine/e/E.h>", nullptr},      // a library's way of including
      {"#include \"../support/F.h\"", nullptr},  // relative, outside the tree's tops
      {"#include \"tools/g/G.h\"", nullptr},     // not under engine/ or game/
      {"// #include \"engine/h/H.h\"", nullptr},
      {"#include \"engine/Top.h\"", nullptr},  // no module folder
  };
  std::string text;
  for (const Case& c : cases)
    text += std::string(c.line) + "\n";
  Write(root.Path() / "engine/a/A.cpp", text);
  Write(root.Path() / "engine/a/notes.txt", "#include \"engine/z/Z.h\"\n");

  const IncludeGraph graph = IncludeGraph::Read(root.Path(), {"engine", "game"});
  EXPECT_EQ(graph.FileCount(), 1u) << "only headers and sources are read";
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    if (c.to)
      expected.push_back(c.to);
  }
  std::vector<std::string> found;
  for (const Include& include : graph.CrossIncludes()) {
    EXPECT_EQ(include.file, "engine/a/A.cpp");
    EXPECT_EQ(include.from, "engine/a");
    found.push_back(include.to);
  }
  EXPECT_EQ(found, expected);
  ASSERT_EQ(graph.CrossIncludes().size(), 3u);
  EXPECT_EQ(graph.CrossIncludes()[1].line, 2);
  EXPECT_EQ(graph.CrossIncludes()[1].target, "engine/c/deep/C.h");
}

TEST(IncludeGraph, FindsEachCycleBetweenFoldersWithTheIncludesThatCloseIt) {
  testsupport::TempFolder root;
  // a -> b -> c -> a is one cycle; d -> e -> d another; f only leads into them.
  Write(root.Path() / "game/a/A.h", "#include \"game/b/B.h\"\n");
  Write(root.Path() / "game/b/B.cpp", "#include \"game/b/B.h\"\n#include \"game/c/C.h\"\n");
  Write(root.Path() / "game/c/sub/C.cpp", "\n\n#include \"game/a/A.h\"\n");
  Write(root.Path() / "game/d/D.h", "#include \"game/e/E.h\"\n");
  Write(root.Path() / "game/e/E.h", "#include \"game/d/D.h\"\n");
  Write(root.Path() / "game/f/F.h", "#include \"game/a/A.h\"\n#include \"game/d/D.h\"\n");
  const IncludeGraph graph = IncludeGraph::Read(root.Path(), {"game"});

  const auto cycles = graph.Cycles();
  ASSERT_EQ(cycles, (std::vector<std::vector<std::string>>{{"game/a", "game/b", "game/c"},
                                                           {"game/d", "game/e"}}));
  std::vector<std::string> closing;
  for (const Include& include : graph.IncludesWithin(cycles[0]))
    closing.push_back(Where(include));
  EXPECT_EQ(closing, (std::vector<std::string>{"game/a/A.h:1 includes game/b/B.h",
                                               "game/b/B.cpp:2 includes game/c/C.h",
                                               "game/c/sub/C.cpp:3 includes game/a/A.h"}));

  // Leaving out one edge of each cycle leaves none.
  EXPECT_TRUE(graph.Cycles({{"game/c", "game/a"}, {"game/e", "game/d"}}).empty());
  EXPECT_TRUE(graph.HasEdge({"game/f", "game/d"}));
  EXPECT_FALSE(graph.HasEdge({"game/d", "game/f"}));
}

class SourceTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    graph_ = new IncludeGraph(IncludeGraph::Read(BOSSDASH_SOURCE_DIR, {"engine", "game"}));
  }
  static void TearDownTestSuite() {
    delete graph_;
    graph_ = nullptr;
  }
  void SetUp() override {
    // A wrong root would read nothing and pass every rule below.
    ASSERT_GT(graph_->FileCount(), 100u) << "the sources are not where the build says";
    ASSERT_TRUE(graph_->HasEdge({"game/boot", "game/shell"}));
  }
  static const IncludeGraph& Graph() { return *graph_; }

 private:
  static inline IncludeGraph* graph_ = nullptr;
};

TEST_F(SourceTree, HasNoCycleBetweenModuleFolders) {
  for (const auto& cycle : Graph().Cycles()) {
    std::string folders;
    for (const std::string& folder : cycle)
      folders += " " + folder;
    std::string closing;
    for (const Include& include : Graph().IncludesWithin(cycle))
      closing += "\n  " + Where(include);
    ADD_FAILURE() << "a cycle between" << folders << ", through:" << closing;
  }
}

TEST_F(SourceTree, ShellIncludesNothingOfTheGameAboveItButAnimAndScenekit) {
  const std::set<std::string> below = {"game/anim", "game/scenekit"};
  for (const Include& include : Graph().CrossIncludes()) {
    if (include.from == "game/shell" && include.to.rfind("game/", 0) == 0 &&
        !below.count(include.to))
      ADD_FAILURE() << Where(include) << ": the shell is the floor of the game";
  }
}

TEST_F(SourceTree, NothingInTheGameIncludesTheBootLayer) {
  for (const Include& include : Graph().CrossIncludes()) {
    if (include.to == "game/boot" && include.from.rfind("game/", 0) == 0)
      ADD_FAILURE() << Where(include) << ": only the program, tools, benchmarks and tests do";
  }
}

}  // namespace
