#pragma once
// The pieces the slow tier's runs of the real program share: launching bossdash, reading the
// settings file it leaves, the scripts that play and replay, and the best scores its state dumps
// report.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace soak {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::array<const char*, 4> kScoreKeys = {"score0", "score1", "score2", "score3"};
using Bests = std::array<int, 4>;

std::string ReadText(const fs::path& path);
std::string BestsText(const Bests& bests);

// How one launch ended.
struct Outcome {
  bool killed = false;  // our SIGKILL ended it
  bool hung = false;
  int exitCode = -1;
  double seconds = 0;
};

// Starts bossdash with `args` (output to `outFile`) and kills it `killAfter` after the start,
// unless it ended before; with no `killAfter` it runs to its end (or is killed as hung after two
// minutes).
Outcome Launch(const std::vector<std::string>& args, const fs::path& outFile,
               std::optional<Clock::duration> killAfter);

// What the settings file holds, read by SQLite itself from a copy (the copy takes the recovery
// of a journal left by a kill, so the original stays as the program will find it).
struct StoreView {
  std::string problem;  // empty when the file is sound
  Bests bests{};
};
StoreView ReadStore(const fs::path& dataDir, const fs::path& scratch);

// Sets the best scores in the store while no program runs, so the next plays have bests to beat.
bool WriteBests(const fs::path& dataDir, const Bests& bests);

// A script that opens one of the games at random, plays it roughly as each game wants and replays
// after each failure, dumping the state every 30 frames into `dumps`.
std::string PlayScript(std::mt19937_64& rng, int frames, const fs::path& dumps);

// The best scores of each complete state dump of a run, in frame order.
std::vector<std::pair<int, Bests>> ReadDumps(const fs::path& dumps, int frames);

}  // namespace soak
