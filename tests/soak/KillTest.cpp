// The kill test of the real program: bossdash plays and replays the four games headless and is
// killed with SIGKILL at random moments, 1,000 times by default. Before every launch the settings
// file must open undamaged, with no file moved aside, and hold at least every best score the last
// run reported (through its state dumps); every launch must read back exactly what was stored.
//
// BOSSDASH_KILLS sets the number of kills, BOSSDASH_KILL_LANES how many programs run side by side
// (each on its own data folder), BOSSDASH_KILL_SEED the seed of the random choices (printed).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SoakRun.h"

namespace {

using namespace soak;

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0')
    return fallback;
  return std::max(1, std::atoi(value));
}

struct LaneResult {
  int kills = 0;
  int completed = 0;
  int launches = 0;
  int newBests = 0;   // raises of a best seen between two dumps of one run
  int readBacks = 0;  // launches whose first frame showed the stored bests
  std::vector<std::string> failures;
};

// One data folder, launched again and again until it has taken `kills` kills.
LaneResult RunLane(const fs::path& dir, std::uint64_t seed, int kills) {
  LaneResult result;
  std::mt19937_64 rng(seed);
  const fs::path data = dir / "data";
  fs::create_directories(data);
  Bests expected{};  // what the store must hold at least
  // How long a launch takes to its first frame, then per frame; measured on runs that end by
  // themselves, they aim the kills at the start-up and at the play.
  const double startSeconds =
      Launch({"--headless", "--frames", "1", "--data-dir", (dir / "calibration").string()},
             dir / "calibration.txt", std::nullopt)
          .seconds;
  double secondsPerFrame = 0;
  auto fail = [&](const std::string& what) {
    if (result.failures.size() < 20)
      result.failures.push_back("lane seed " + std::to_string(seed) + ", launch " +
                                std::to_string(result.launches) + ": " + what);
  };

  for (int launch = 0; result.kills < kills && launch < kills * 3 && result.failures.empty();
       ++launch) {
    result.launches = launch + 1;
    // The reopen: the store is sound and keeps every best reported so far.
    const StoreView view = ReadStore(data, dir / "check");
    if (!view.problem.empty()) {
      fail(view.problem);
      break;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (view.bests[i] < expected[i])
        fail("a committed best was lost: stored " + BestsText(view.bests) + ", reported " +
             BestsText(expected));
    }
    // A best committed after the last dump was never reported, but is kept from now on.
    for (std::size_t i = 0; i < expected.size(); ++i)
      expected[i] = std::max(expected[i], view.bests[i]);
    // Most launches get lower bests to beat, so that their plays commit new ones.
    if (launch > 0 && fs::exists(data / "settings.db") && rng() % 4 != 0) {
      for (int& best : expected)
        best = static_cast<int>(rng() % (static_cast<unsigned>(best) / 4 + 1));
      if (!WriteBests(data, expected)) {
        fail("the test could not lower the bests");
        break;
      }
    }

    const fs::path round = dir / "round";
    std::error_code ec;
    fs::remove_all(round, ec);
    fs::create_directories(round);
    // Long enough for most plays to fail (and commit their best) once or twice.
    const int frames = std::uniform_int_distribution<int>(1200, 6000)(rng);
    {
      std::ofstream script(round / "play.jsonl");
      script << PlayScript(rng, frames, round);
    }
    // The first launch runs to its end to time a frame; later ones are killed at a random moment,
    // one in four during the start-up (the store's opening), the others during the play (a
    // little past its expected end, so a few end by themselves).
    std::optional<Clock::duration> killAfter;
    if (secondsPerFrame > 0) {
      using Uniform = std::uniform_real_distribution<double>;
      const double at = rng() % 4 == 0
                            ? Uniform(0.0, startSeconds)(rng)
                            : startSeconds + Uniform(0.0, secondsPerFrame * frames * 1.1)(rng);
      killAfter = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at));
    }
    const Outcome outcome =
        Launch({"--headless", "--lang", "en", "--seed", std::to_string(rng() % 100000), "--frames",
                std::to_string(frames), "--data-dir", data.string(), "--script",
                (round / "play.jsonl").string()},
               round / "output.txt", killAfter);
    const std::string output = ReadText(round / "output.txt");
    if (outcome.hung) {
      fail("the program hung:\n" + output);
      break;
    }
    if (outcome.killed) {
      ++result.kills;
    } else if (outcome.exitCode == 0) {
      ++result.completed;
      secondsPerFrame = std::max(outcome.seconds - startSeconds, outcome.seconds / 10) / frames;
    } else {
      fail("the program ended with code " + std::to_string(outcome.exitCode) + ":\n" + output);
      break;
    }
    // Whatever the last run left, the program itself opened a sound store.
    if (output.find("SettingsStore:") != std::string::npos)
      fail("the store complained:\n" + output);

    const auto dumps = ReadDumps(round, frames);
    for (std::size_t d = 0; d < dumps.size(); ++d) {
      const auto& [at, bests] = dumps[d];
      const Bests& before = d == 0 ? expected : dumps[d - 1].second;
      for (std::size_t i = 0; i < bests.size(); ++i) {
        // At frame 1 nothing has been played: the program reads back exactly what is stored.
        if (at == 1 ? bests[i] != before[i] : bests[i] < before[i])
          fail("frame " + std::to_string(at) + " shows " + BestsText(bests) + " after " +
               BestsText(before));
        if (d > 0 && bests[i] > before[i])
          ++result.newBests;
      }
      if (at == 1)
        ++result.readBacks;
    }
    if (!dumps.empty())
      expected = dumps.back().second;
  }
  // The last word: a sound store with every reported best.
  const StoreView last = ReadStore(data, dir / "check");
  if (!last.problem.empty())
    fail("at the end: " + last.problem);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (last.bests[i] < expected[i])
      fail("at the end a best was lost: stored " + BestsText(last.bests) + ", reported " +
           BestsText(expected));
  }
  return result;
}

TEST(KillTest, EveryReopenIsCleanAndEveryCommittedBestIsKept) {
  const int kills = EnvInt("BOSSDASH_KILLS", 1000);
  const int lanes = std::min(EnvInt("BOSSDASH_KILL_LANES", 4), kills);
  const std::uint64_t seed = std::getenv("BOSSDASH_KILL_SEED")
                                 ? std::strtoull(std::getenv("BOSSDASH_KILL_SEED"), nullptr, 10)
                                 : std::random_device()();
  std::cout << "kill test: " << kills << " kills over " << lanes
            << " lanes, BOSSDASH_KILL_SEED=" << seed << std::endl;
  const fs::path root = fs::temp_directory_path() / ("bossdash-kill-" + std::to_string(seed) + "-" +
                                                     std::to_string(::getpid()));
  fs::create_directories(root);

  std::vector<LaneResult> results(static_cast<std::size_t>(lanes));
  std::vector<std::thread> threads;
  for (int lane = 0; lane < lanes; ++lane) {
    const int share = kills / lanes + (lane < kills % lanes ? 1 : 0);
    threads.emplace_back([&, lane, share] {
      results[static_cast<std::size_t>(lane)] = RunLane(
          root / ("lane" + std::to_string(lane)), seed + static_cast<std::uint64_t>(lane), share);
    });
  }
  for (auto& t : threads)
    t.join();

  LaneResult total;
  for (const LaneResult& r : results) {
    total.kills += r.kills;
    total.completed += r.completed;
    total.launches += r.launches;
    total.newBests += r.newBests;
    total.readBacks += r.readBacks;
    for (const std::string& f : r.failures)
      ADD_FAILURE() << f;
  }
  std::cout << "kill test: " << total.kills << " SIGKILLs, " << total.completed
            << " runs that ended by themselves, " << total.launches << " launches; "
            << total.newBests << " new bests seen committed, " << total.readBacks
            << " launches read the stored bests back at their first frame" << std::endl;
  EXPECT_EQ(total.kills, kills);
  std::error_code ec;
  if (!HasFailure())
    fs::remove_all(root, ec);
  else
    std::cout << "kept for inspection: " << root << std::endl;
}

}  // namespace
