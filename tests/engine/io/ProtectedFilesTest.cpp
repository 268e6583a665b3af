// The one rule for symbolic links (ResolveLinks) and the game's own files that nothing a player
// names may be written over (ProtectedFiles), on real folders with real links.

#include "engine/io/ProtectedFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/io/ResolveLinks.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class LinkFolder : public ::testing::Test {
 protected:
  LinkFolder() {
    std::string why;
    root_ = *ResolveLinks(dir_.Path(), why);
    fs::create_directories(root_ / "data" / "MoreGamesImgs");
    fs::create_directories(root_ / "elsewhere");
    std::ofstream(root_ / "data" / "settings.db") << "store";
  }
  fs::path Data() const { return root_ / "data"; }

  testsupport::TempFolder dir_;
  fs::path root_;
};

TEST_F(LinkFolder, EveryLinkIsFollowedADanglingLastOneToo) {
  fs::create_symlink(root_ / "elsewhere" / "new.txt", root_ / "dangling");
  fs::create_symlink("dangling", root_ / "to-dangling");
  fs::create_symlink("elsewhere", root_ / "relative-folder");
  fs::create_symlink(root_ / "data", root_ / "elsewhere" / "back");
  fs::create_symlink("loop-b", root_ / "loop-a");
  fs::create_symlink("loop-a", root_ / "loop-b");
  struct Case {
    fs::path in;
    fs::path out;  // empty: refused
  };
  const Case cases[] = {
      {root_ / "dangling", root_ / "elsewhere" / "new.txt"},
      {root_ / "to-dangling", root_ / "elsewhere" / "new.txt"},
      {root_ / "relative-folder" / "x" / "y.txt", root_ / "elsewhere" / "x" / "y.txt"},
      {root_ / "relative-folder" / "back" / "settings.db", root_ / "data" / "settings.db"},
      // ".." after a link climbs from where the link leads, as the kernel does.
      {root_ / "relative-folder" / "back" / ".." / "dangling", root_ / "elsewhere" / "new.txt"},
      {root_ / "missing" / ".." / "data" / "./settings.db", root_ / "data" / "settings.db"},
      {root_ / "loop-a", {}},
  };
  for (const Case& c : cases) {
    std::string why;
    const std::optional<fs::path> resolved = ResolveLinks(c.in, why);
    if (c.out.empty()) {
      EXPECT_FALSE(resolved.has_value()) << c.in;
      EXPECT_NE(why.find("symbolic links"), std::string::npos) << why;
    } else {
      ASSERT_TRUE(resolved.has_value()) << c.in << ": " << why;
      EXPECT_EQ(*resolved, c.out) << c.in;
    }
  }
}

TEST_F(LinkFolder, APlayersFileMayGoAnywhereButOntoTheGamesOwnFiles) {
  ProtectedFiles own(Data());
  own.AddNamesStartingWith("settings.db");
  own.AddName("analytics.jsonl");
  own.AddFolder("MoreGamesImgs");
  fs::create_symlink(Data() / "settings.db-wal", root_ / "to-wal");  // dangling: no log yet
  fs::create_symlink(Data(), root_ / "data-link");
  fs::create_hard_link(Data() / "settings.db", root_ / "elsewhere" / "hard.db");
  struct Case {
    fs::path path;
    bool refused;
  };
  const Case cases[] = {
      {Data() / "settings.db", true},
      {Data() / "settings.db-journal", true},
      {Data() / "settings.db.corrupt-1", true},
      {Data() / "analytics.jsonl", true},
      {Data() / "MoreGamesImgs" / "a.png", true},
      {root_ / "to-wal", true},
      {root_ / "data-link" / "settings.db-shm", true},
      {root_ / "elsewhere" / "hard.db", true},
      {Data() / "dump.json", false},
      {Data() / "analytics.jsonl.old", false},
      {Data() / "settings", false},
      {root_ / "elsewhere" / "record.jsonl", false},
      {Data(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!own.Refusal(c.path).empty(), c.refused) << c.path << ": " << own.Refusal(c.path);
  // Relative names are read from the working folder, as the command line gives them.
  ASSERT_EQ(::chdir(Data().c_str()), 0);
  EXPECT_FALSE(own.Refusal("settings.db").empty());
  EXPECT_FALSE(own.Refusal("../data/./MoreGamesImgs/x.png").empty());
  EXPECT_TRUE(own.Refusal("state.json").empty());
}

}  // namespace
}  // namespace engine
