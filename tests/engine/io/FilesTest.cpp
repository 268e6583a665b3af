// Tests of the data-directory file operations on real folders: contents round-trip, every way
// out of the root is refused without touching anything outside, and writes are all-or-nothing.

#include "engine/io/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Goes around Files and reads the disk directly, so a check made with it does not depend on the
// code under test. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The root is a "data" folder one level below the temporary folder. That leaves room beside it for
// things that Files must not reach but that are still removed with the temporary folder.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : files_(dir_.Path() / "data") {
    fs::create_directories(Outside());
    std::ofstream(Outside() / "secret.txt") << "outside";
  }
  fs::path Outside() const { return dir_.Path() / "outside"; }

  // Must stay declared before files_: members are initialised in this order, and files_ takes its
  // root from dir_.Path().
  testsupport::TempFolder dir_;
  Files files_;
};

TEST_F(FilesTest, RootIsCreatedAndCanonical) {
  // The test never makes a folder "x", yet the root must end up at nested/data, with the ".." gone
  // from Root().
  const Files other(dir_.Path() / "x" / ".." / "nested" / "data");
  EXPECT_TRUE(fs::is_directory(dir_.Path() / "nested" / "data"));
  // Compared with the canonical form because the temporary folder's own path may run through a
  // link.
  EXPECT_EQ(other.Root(), fs::canonical(dir_.Path() / "nested" / "data"));
  EXPECT_EQ(files_.Root(), fs::canonical(dir_.Path() / "data"));
}

TEST_F(FilesTest, TextAndBytesRoundTripByRelativeAndAbsolutePath) {
  // The explicit length keeps the embedded NUL, at which a plain C string would end: 9 UTF-8 bytes
  // for the three characters, 1 NUL, 4 for "line" and 2 for the line ending make 16. With the run
  // of z the file is 200016 bytes long.
  const std::string text = std::string("最高分\0line\r\n", 16) + std::string(200000, 'z');
  ASSERT_TRUE(files_.WriteText("android.json", text));
  EXPECT_EQ(files_.ReadText("android.json"), text);
  EXPECT_EQ(files_.ReadText(files_.Root() / "android.json"), text);
  EXPECT_EQ(files_.ReadText(files_.Root().string() + "/android.json"), text);
  EXPECT_EQ(files_.Size("android.json"), text.size());

  ASSERT_TRUE(files_.CreateDirectory("MoreGamesImgs"));
  const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 0xFF, 0x0A};
  // Written by absolute path and read back by relative path, so both spellings must resolve to the
  // same file. The zero and 0xFF bytes would show any treatment as text.
  ASSERT_TRUE(files_.WriteBytes(files_.Root().string() + "/MoreGamesImgs/game1.png", bytes));
  EXPECT_EQ(files_.ReadBytes("MoreGamesImgs/game1.png"), bytes);
  EXPECT_EQ(ReadAll(dir_.Path() / "data" / "MoreGamesImgs" / "game1.png").size(), bytes.size());

  // Overwriting with nothing must leave an existing empty file. It reads as "" with size 0, which
  // callers can tell apart from the nullopt of a missing file.
  ASSERT_TRUE(files_.WriteText("android.json", ""));
  EXPECT_EQ(files_.ReadText("android.json"), "");
  EXPECT_EQ(files_.Size("android.json"), 0u);
}

TEST_F(FilesTest, MissingFilesReadAsNothingWithoutNoise) {
  LogCapture log;
  EXPECT_FALSE(files_.Exists("nothing.json"));
  EXPECT_EQ(files_.ReadText("nothing.json"), std::nullopt);
  EXPECT_EQ(files_.ReadBytes("no/such/folder/file"), std::nullopt);
  EXPECT_EQ(files_.Size("nothing.json"), std::nullopt);
  EXPECT_TRUE(files_.List("no-folder").empty());
  // Deleting what is not there counts as success, because the wanted state already holds.
  EXPECT_TRUE(files_.DeleteFile("nothing.json"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FilesTest, FoldersAreCreatedListedAndDeletedRecursively) {
  ASSERT_TRUE(files_.CreateDirectory("MoreGamesVideos/a/b"));
  ASSERT_TRUE(files_.CreateDirectory("MoreGamesVideos/a/b")) << "an existing folder is fine";
  ASSERT_TRUE(files_.WriteText("MoreGamesVideos/z.mp4", "z"));
  ASSERT_TRUE(files_.WriteText("MoreGamesVideos/a/b/c.mp4", "c"));
  EXPECT_TRUE(files_.IsDirectory("MoreGamesVideos/a"));
  EXPECT_FALSE(files_.IsDirectory("MoreGamesVideos/z.mp4"));
  // Direct entries are listed by bare name, so c.mp4 two levels down does not appear. Comparing
  // vectors also pins the order, "a" before "z.mp4".
  EXPECT_EQ(files_.List("MoreGamesVideos"), (std::vector<std::string>{"a", "z.mp4"}));
  EXPECT_EQ(files_.Size("MoreGamesVideos/a"), std::nullopt) << "a folder has no file size";

  LogCapture log;
  EXPECT_FALSE(files_.DeleteFile("MoreGamesVideos/a")) << "DeleteFile leaves folders alone";
  EXPECT_TRUE(log.Contains("is a folder"));
  // Looks at the deepest file, since a refusal that had already emptied the folder would otherwise
  // go unnoticed.
  EXPECT_TRUE(files_.Exists("MoreGamesVideos/a/b/c.mp4"));

  EXPECT_TRUE(files_.DeleteFile("MoreGamesVideos/z.mp4"));
  EXPECT_FALSE(files_.Exists("MoreGamesVideos/z.mp4"));
  EXPECT_TRUE(files_.DeleteRecursive("MoreGamesVideos"));
  EXPECT_FALSE(files_.Exists("MoreGamesVideos"));
  EXPECT_TRUE(files_.DeleteRecursive("MoreGamesVideos")) << "nothing left is success";
}

TEST_F(FilesTest, TheRootItselfIsNeverDeleted) {
  // A witness file: if one of the refused calls emptied the root before failing, the read at the
  // end would show it.
  ASSERT_TRUE(files_.WriteText("settings.keep", "1"));
  LogCapture log;
  // Four spellings of the root. "a" does not exist here, so "a/.." has to be recognised as the
  // root without that folder being on disk.
  for (const fs::path& path : {fs::path(""), fs::path("."), fs::path("a/.."), files_.Root()}) {
    EXPECT_FALSE(files_.DeleteRecursive(path)) << path;
  }
  // One line for each of the four spellings, so no refusal is silent.
  EXPECT_EQ(log.Count("the data directory itself"), 4u);
  EXPECT_EQ(files_.ReadText("settings.keep"), "1");
}

TEST_F(FilesTest, DotDotThatStaysInsideIsAllowed) {
  ASSERT_TRUE(files_.CreateDirectory("a"));
  ASSERT_TRUE(files_.WriteText("a/../b.txt", "b"));
  EXPECT_EQ(files_.ReadText("b.txt"), "b");
}

TEST_F(FilesTest, WritingIntoAMissingFolderFailsAndCreatesNothing) {
  LogCapture log;
  EXPECT_FALSE(files_.WriteText("MoreGamesImgs/x.png", "x"));
  EXPECT_TRUE(log.Contains("its folder does not exist"));
  // Checked with the standard library: the failed write must not have made the missing parent.
  // Callers have to call CreateDirectory first.
  EXPECT_FALSE(fs::exists(files_.Root() / "MoreGamesImgs"));
}

TEST_F(FilesTest, WritesLeaveNoTemporaryFilesBehind) {
  // Rewrites one name twenty times, with the values 0 to 19. The root listing is then compared
  // exactly, so a leftover from a single write would fail the test.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(files_.WriteText("state.json", std::to_string(i)));
  }
  EXPECT_EQ(files_.List(""), std::vector<std::string>{"state.json"});
  EXPECT_EQ(files_.ReadText("state.json"), "19");
}

// Every way a path can name a place outside the root.
class FilesEscapeTest : public FilesTest, public ::testing::WithParamInterface<const char*> {
 protected:
  fs::path Escaping() const {
    const std::string name = GetParam();
    if (name == "dotdot")
      return "../outside/secret.txt";
    if (name == "deep-dotdot")
      return "a/b/../../../outside/secret.txt";
    if (name == "absolute-elsewhere")
      return Outside() / "secret.txt";
    if (name == "sibling-with-root-prefix")
      return files_.Root().string() + "-evil/secret.txt";
    if (name == "absolute-dotdot")
      return files_.Root() / ".." / "outside" / "secret.txt";
    if (name == "link-to-folder")
      return "folder-link/secret.txt";
    if (name == "link-to-file")
      return "file-link";
    if (name == "link-to-root-parent")
      return "up-link/outside/secret.txt";
    if (name == "dangling-link")
      return "dangling-link";
    if (name == "link-to-dangling-link")
      return "to-dangling";
    return name;
  }
  void SetUp() override {
    fs::create_symlink(Outside(), files_.Root() / "folder-link");
    fs::create_symlink(Outside() / "secret.txt", files_.Root() / "file-link");
    fs::create_symlink(files_.Root().parent_path(), files_.Root() / "up-link");
    // Links to nothing yet: a write through them would create the file outside.
    fs::create_symlink(Outside() / "created.txt", files_.Root() / "dangling-link");
    fs::create_symlink("dangling-link", files_.Root() / "to-dangling");
    fs::create_directories(files_.Root().string() + "-evil");
    std::ofstream(files_.Root().string() + "-evil/secret.txt") << "outside";
  }
  // Nothing outside the root has changed.
  void ExpectOutsideUntouched() {
    EXPECT_EQ(ReadAll(Outside() / "secret.txt"), "outside");
    EXPECT_EQ(ReadAll(files_.Root().string() + "-evil/secret.txt"), "outside");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Outside())) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::set<std::string>{"secret.txt"});
  }
};

TEST_P(FilesEscapeTest, EveryOperationRefusesAndLogs) {
  const fs::path path = Escaping();
  const fs::path folder = path.parent_path();
  LogCapture log;
  EXPECT_FALSE(files_.Exists(path));
  EXPECT_EQ(files_.ReadText(path), std::nullopt);
  EXPECT_EQ(files_.ReadBytes(path), std::nullopt);
  EXPECT_EQ(files_.Size(path), std::nullopt);
  EXPECT_FALSE(files_.WriteText(path, "overwritten"));
  EXPECT_FALSE(files_.WriteBytes(path, std::vector<std::uint8_t>{1, 2}));
  EXPECT_FALSE(files_.AppendText(path, "appended\n"));
  EXPECT_FALSE(files_.DeleteFile(path));
  EXPECT_FALSE(files_.DeleteRecursive(path));
  // The folder of a link that sits in the root is the root itself, where creating is fine.
  if (!folder.empty()) {
    EXPECT_FALSE(files_.CreateDirectory(folder / "newdir"));
    EXPECT_FALSE(files_.WriteText(folder / "new.txt", "x"));
    EXPECT_TRUE(files_.List(folder).empty());
  }
  EXPECT_GE(log.Count("refused"), 9u);
  EXPECT_EQ(files_.Resolve(path), std::nullopt);
  ExpectOutsideUntouched();
}

INSTANTIATE_TEST_SUITE_P(Paths, FilesEscapeTest,
                         ::testing::Values("dotdot", "deep-dotdot", "absolute-elsewhere",
                                           "sibling-with-root-prefix", "absolute-dotdot",
                                           "link-to-folder", "link-to-file", "link-to-root-parent",
                                           "dangling-link", "link-to-dangling-link", "/etc/passwd"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace_if(
                               name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                               '_');
                           return name;
                         });

TEST_F(FilesTest, LinksThatStayInsideWork) {
  ASSERT_TRUE(files_.CreateDirectory("real"));
  fs::create_symlink(files_.Root() / "real", files_.Root() / "alias");
  // The write goes through the link and the read through the real folder, so links are judged by
  // where they lead and not refused as such.
  ASSERT_TRUE(files_.WriteText("alias/x.txt", "x"));
  EXPECT_EQ(files_.ReadText("real/x.txt"), "x");
}

// A dangling link is judged by where it leads, as any link: one to a place inside the root may
// be written (a whole-file write replaces the link, an append creates its target there).
TEST_F(FilesTest, ADanglingLinkInsideTheRootIsUsed) {
  ASSERT_TRUE(files_.CreateDirectory("real"));
  fs::create_symlink(files_.Root() / "real" / "later.txt", files_.Root() / "dangling");
  EXPECT_TRUE(files_.WriteText("dangling", "inside"));
  EXPECT_EQ(files_.ReadText("dangling"), "inside");
  fs::create_symlink("real/events.jsonl", files_.Root() / "events-link");
  EXPECT_TRUE(files_.AppendText("events-link", "one\n"));
  EXPECT_TRUE(files_.AppendText("events-link", "two\n"));
  EXPECT_EQ(files_.ReadText("real/events.jsonl"), "one\ntwo\n");
}

// Appending never waits on something that is not a file: a FIFO with no reader would hold the
// caller in open() for good.
TEST_F(FilesTest, AppendingRefusesAFifoAndAFolderWithoutBlocking) {
  ASSERT_EQ(::mkfifo((files_.Root() / "fifo").c_str(), 0644), 0);
  ASSERT_TRUE(files_.CreateDirectory("folder"));
  LogCapture log;
  EXPECT_FALSE(files_.AppendText("fifo", "line\n"));
  EXPECT_FALSE(files_.AppendText("folder", "line\n"));
  EXPECT_EQ(log.Count("cannot append"), 2u);
  EXPECT_TRUE(files_.AppendText("new.jsonl", "line\n"));
  EXPECT_EQ(files_.ReadText("new.jsonl"), "line\n");
}

TEST_F(FilesTest, AKilledWriterNeverLeavesAPartialFile) {
  // Each content is a run of one letter, so any mix of two writes or a cut-off one shows.
  constexpr std::size_t kSize = 1 << 20;
  for (int round = 0; round < 10; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log::SetConsoleEnabled(false);
      Files files(files_.Root());
      // Killed at any moment: what the file holds then is what the parent checks, so a write
      // cut short here has nothing to say.
      for (int i = 0;; ++i) {
        static_cast<void>(
            files.WriteText("catalogue.json", std::string(kSize, static_cast<char>('a' + i % 26))));
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + round * 3000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::optional<std::string> text = files_.ReadText("catalogue.json");
    if (!text) {
      continue;  // Killed before the first rename: no file at all is a sound outcome.
    }
    ASSERT_EQ(text->size(), kSize) << "round " << round;
    EXPECT_EQ(text->find_first_not_of(text->front()), std::string::npos) << "round " << round;
  }
}

// Saves and restores the variables DefaultDataDirectory reads.
class DataDirectoryTest : public ::testing::Test {
 protected:
  // The values are copied because later setenv calls may invalidate the pointers getenv returned.
  // An unset variable is kept as nullopt, apart from one set to an empty string.
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  // GoogleTest calls this after a failed test too, so later tests in the process see the original
  // environment. A variable that was unset is unset again, not left empty.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDirectoryTest, FollowsXdgThenHome) {
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(DefaultDataDirectory("somegame"), fs::path("/data/xdg/somegame"));

  ::setenv("XDG_DATA_HOME", "relative/xdg", 1);
  EXPECT_EQ(DefaultDataDirectory("somegame"), fs::path("/home/player/.local/share/somegame"));

  ::setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(DefaultDataDirectory("somegame"), fs::path("/home/player/.local/share/somegame"));

  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDirectory("somegame"), fs::path("/home/player/.local/share/somegame"));

  ::unsetenv("HOME");
  const fs::path withoutHome = DefaultDataDirectory("somegame");
  EXPECT_TRUE(withoutHome.is_absolute()) << withoutHome;
  EXPECT_EQ(withoutHome.filename(), "somegame");
}

}  // namespace
}  // namespace engine
