// The files of a run, from outside: what the player names on the command line never lands on the
// game's own files, a recording that cannot be written ends the run with 1, and links and FIFOs
// in the data folder neither lead the game's writes out of it nor stall it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RunBinary.h"
#include "engine/io/SettingsStore.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* START_SPY_ON =
    "{\"at\": 10, \"do\": \"click\", \"object\": \"ButtonGame0\"}\n";

void StoreBest(const fs::path& data, int best) {
  fs::create_directories(data);
  engine::SettingsStore store(data / "settings.db");
  ASSERT_TRUE(store.SetInt("score0", best));
}

int StoredBest(const fs::path& data) {
  engine::SettingsStore store(data / "settings.db");
  return store.GetInt("score0", -1);
}

TEST(PlayerFiles, AFileNamedOntoTheGamesOwnFilesIsRefusedAndTheBestsStay) {
  TempDir dir;
  const fs::path root = dir.Path();
  const fs::path data = root / "data";
  StoreBest(data, 42);
  fs::create_directories(root / "elsewhere");
  fs::create_symlink(data / "settings.db", root / "elsewhere" / "innocent.jsonl");
  fs::create_symlink(data / "settings.db-journal", root / "elsewhere" / "dangling.json");
  struct Case {
    const char* option;
    fs::path file;
  };
  const Case cases[] = {
      {"--record", data / "settings.db"},
      {"--dump-state", data / "settings.db"},
      {"--screenshot", data / "settings.db-wal"},
      {"--log", data / "settings.db-shm"},
      {"--record", root / "elsewhere" / "innocent.jsonl"},
      {"--dump-state", root / "elsewhere" / "dangling.json"},
      {"--dump-state", data / "MoreGamesImgs" / "jellyjump.png"},
      {"--log", data / "analytics.jsonl"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunBossDash(
        {"--headless", "--frames", "20", "--data-dir", data, c.option, c.file.string()});
    EXPECT_EQ(r.exitCode, 2) << c.option << " " << c.file << "\n" << r.output;
    EXPECT_NE(r.output.find("is refused: it is"), std::string::npos) << r.output;
    EXPECT_EQ(StoredBest(data), 42) << c.option << " " << c.file;
  }
  EXPECT_FALSE(fs::exists(data / "settings.db-journal"));
  // A script's dump onto the store is refused too, and the run says so.
  WriteFile(root / "run.jsonl", "{\"at\": 5, \"do\": \"dump\", \"file\": \"" +
                                   (data / "settings.db").string() + "\"}\n");
  const RunResult scripted =
      RunBossDash({"--headless", "--frames", "20", "--data-dir", data, "--script",
                   root / "run.jsonl", "--dump-state", root / "state.json"});
  EXPECT_NE(scripted.output.find("is refused"), std::string::npos) << scripted.output;
  EXPECT_EQ(StoredBest(data), 42);
  // Anywhere else, also inside the data folder, the player's files are written.
  const RunResult fine =
      RunBossDash({"--headless", "--frames", "20", "--data-dir", data, "--record",
                   data / "session.jsonl", "--dump-state", data / "state.json"});
  ASSERT_EQ(fine.exitCode, 0) << fine.output;
  const auto state = nlohmann::json::parse(ReadFile(data / "state.json"));
  EXPECT_EQ(state["settings"]["score0"], 42);
  EXPECT_FALSE(ReadFile(data / "session.jsonl").empty());
}

// Every line of a recording is whole, so what was written replays.
void ExpectWholeLines(const std::string& text) {
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends mid-line";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
  }
}

TEST(PlayerFiles, ARecordingThatCannotBeWrittenEndsTheRunWithOneAndTheReason) {
  TempDir dir;
  const fs::path root = dir.Path();
  const RunResult full = RunBossDash(
      {"--headless", "--frames", "60", "--data-dir", root / "data", "--record", "/dev/full"});
  EXPECT_EQ(full.exitCode, 1) << full.output;
  EXPECT_NE(full.output.find("the recording /dev/full could not be written: No space left"),
            std::string::npos)
      << full.output;

  // A real file system that fills up during the run: a small tmpfs in a mount namespace of the
  // run's own, where the machine allows one.
  const fs::path mount = root / "small";
  fs::create_directories(mount);
  std::ostringstream command;
  command << "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs " << mount << " 2>/dev/null || "
          << "exit 77; " << BOSSDASH_TEST_BIN_DIR << "/bossdash --headless --frames 100000 "
          << "--data-dir " << root / "data"
          << " --record " << mount / "session.jsonl"
          << " > " << root / "out.txt"
          << " 2>&1; code=$?; cp " << mount / "session.jsonl"
          << " " << root / "kept.jsonl"
          << "; exit $code' 2>/dev/null";
  const int status = std::system(command.str().c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 77 || code == 127)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(code, 1) << ReadFile(root / "out.txt");
  EXPECT_NE(ReadFile(root / "out.txt").find("No space left on device"), std::string::npos)
      << ReadFile(root / "out.txt");
  const std::string kept = ReadFile(root / "kept.jsonl");
  EXPECT_GT(kept.size(), 32u * 1024);
  ExpectWholeLines(kept);
}

TEST(PlayerFiles, LinksAndFifosInTheDataFolderNeitherLeadOutNorStallTheGame) {
  TempDir dir;
  const fs::path root = dir.Path();
  const fs::path data = root / "data";
  fs::create_directories(data);
  fs::create_directories(root / "outside");
  WriteFile(root / "run.jsonl", START_SPY_ON);
  // A dangling link: the events would have been appended outside.
  fs::create_symlink(root / "outside" / "events.jsonl", data / "analytics.jsonl");
  RunResult linked = RunBossDash({"--headless", "--frames", "120", "--data-dir", data, "--script",
                                  root / "run.jsonl", "--dump-state", root / "state.json"});
  ASSERT_EQ(linked.exitCode, 0) << linked.output;
  EXPECT_FALSE(fs::exists(root / "outside" / "events.jsonl"));
  EXPECT_NE(ReadFile(root / "state.json").find("game_0"), std::string::npos)
      << "the level did not start";

  // A FIFO nobody reads: opening it would wait for good at the level's first event.
  fs::remove(data / "analytics.jsonl");
  ASSERT_EQ(::mkfifo((data / "analytics.jsonl").c_str(), 0644), 0);
  RunResult fifo = RunBossDash({"--headless", "--frames", "120", "--data-dir", data, "--script",
                                root / "run.jsonl", "--dump-state", root / "state.json"},
                               false, 60);
  EXPECT_EQ(fifo.exitCode, 0) << fifo.output;
  EXPECT_NE(fifo.output.find("cannot append"), std::string::npos) << fifo.output;

  // The player's own files are never FIFOs either: the run stops at once instead of waiting.
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0644), 0);
  for (const char* option : {"--log", "--record"}) {
    const RunResult r = RunBossDash(
        {"--headless", "--frames", "10", "--data-dir", data, option, root / "pipe"}, false, 60);
    EXPECT_EQ(r.exitCode, 2) << option << "\n" << r.output;
  }
}

}  // namespace
}  // namespace e2e
