// Kills a writing process at random moments and checks that every value it saw committed is
// still in the settings file afterwards, and that the file always opens undamaged.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What the writer reported as committed in one round.
struct Reported {
  std::map<std::string, int> uniqueKeys;
  int lastCounter = -1;
  int lastText = -1;
};

// The child: writes forever, and after each write returns reports it as one line on `out`.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int round, int out) {
  Log::SetConsoleEnabled(false);
  SettingsStore store(file);
  for (int i = 0;; ++i) {
    const std::string key = "round" + std::to_string(round) + "-" + std::to_string(i);
    std::string line;
    if (store.SetInt(key, i)) {
      line += "U " + key + " " + std::to_string(i) + "\n";
    }
    const int counter = round * 100000 + i;
    if (store.SetInt("counter", counter)) {
      line += "C " + std::to_string(counter) + "\n";
    }
    if (store.SetString("text", std::to_string(counter))) {
      line += "T " + std::to_string(counter) + "\n";
    }
    if (::write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      ::_exit(3);
    }
  }
}

Reported ParseReports(const std::string& text) {
  Reported reported;
  std::istringstream in(text);
  std::string line;
  // A line cut short by the kill was never completely reported and proves nothing.
  while (std::getline(in, line) && !in.eof()) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "U") {
      std::string key;
      int value = 0;
      fields >> key >> value;
      reported.uniqueKeys[key] = value;
    } else if (kind == "C") {
      fields >> reported.lastCounter;
    } else if (kind == "T") {
      fields >> reported.lastText;
    }
  }
  return reported;
}

TEST(SettingsStoreCrashTest, EveryCommittedValueSurvivesSigkill) {
  testsupport::TempFolder dir;
  const fs::path file = dir.Path() / "settings.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Odd rounds kill after a random delay alone, often while the store is still opening.
  std::uniform_int_distribution<int> delayMicros(0, 5000);
  std::uniform_int_distribution<long> reportsBeforeKill(1, 300);

  std::map<std::string, int> everyReported;
  int highestCounter = -1;
  int roundsWithCommits = 0;
  constexpr int kRounds = 40;
  for (int round = 1; round <= kRounds; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      WriteUntilKilled(file, round, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    if (round % 2 == 0) {
      // Even rounds let a random number of commits through first, so the kill lands mid-stream.
      const long wanted = reportsBeforeKill(random);
      while (std::count(text.begin(), text.end(), '\n') < wanted) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        ASSERT_GT(n, 0) << "the writer died before the kill";
        text.append(buffer, static_cast<std::size_t>(n));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself (status " << status << ")";

    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    const Reported reported = ParseReports(text);
    roundsWithCommits += reported.uniqueKeys.empty() ? 0 : 1;
    everyReported.insert(reported.uniqueKeys.begin(), reported.uniqueKeys.end());

    LogCapture log;
    SettingsStore store(file);
    ASSERT_EQ(store.Backing(), SettingsBacking::File) << "round " << round;
    ASSERT_FALSE(log.Contains("damaged")) << "round " << round;
    for (const auto& [key, value] : everyReported) {
      ASSERT_EQ(store.GetInt(key, -1), value) << key << " lost after round " << round;
    }
    // A write may land after its last report was sent, so stored values may be newer, never older.
    const int counter = store.GetInt("counter", -1);
    EXPECT_GE(counter, reported.lastCounter) << "round " << round;
    EXPECT_GE(counter, highestCounter) << "round " << round;
    highestCounter = std::max(highestCounter, counter);
    if (reported.lastText >= 0) {
      EXPECT_GE(std::stoi(store.GetString("text", "-1")), reported.lastText) << "round " << round;
    }
  }
  EXPECT_FALSE(fs::exists(fs::path(file) += ".corrupt-1"));
  // Guards against a test that passes only because the writer never got to commit.
  EXPECT_GE(roundsWithCommits, kRounds / 2);
}

}  // namespace
}  // namespace engine
