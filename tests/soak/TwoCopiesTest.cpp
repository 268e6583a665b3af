// Two copies of bossdash on one data folder, round after round: both play and replay at the same
// time, and afterwards the settings file must be sound and hold every best either copy reported
// through its state dumps (of two bests for one game, the higher). Between rounds, while nothing
// runs, the stored bests are lowered so that the next plays raise them again.
//
// BOSSDASH_TWO_COPIES_ROUNDS sets the number of rounds (default 50), BOSSDASH_TWO_COPIES_SEED the
// seed of the random choices (printed).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "SoakRun.h"

namespace {

using namespace soak;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

TEST(TwoCopies, BothKeepEveryBestTheyReported) {
  const char* roundsText = std::getenv("BOSSDASH_TWO_COPIES_ROUNDS");
  const int rounds = roundsText && *roundsText ? std::max(1, std::atoi(roundsText)) : 50;
  const std::uint64_t seed =
      std::getenv("BOSSDASH_TWO_COPIES_SEED")
          ? std::strtoull(std::getenv("BOSSDASH_TWO_COPIES_SEED"), nullptr, 10)
          : std::random_device()();
  std::cout << "two copies: " << rounds << " rounds, BOSSDASH_TWO_COPIES_SEED=" << seed
            << std::endl;
  const fs::path root = fs::temp_directory_path() / ("bossdash-two-copies-" + std::to_string(seed) +
                                                     "-" + std::to_string(::getpid()));
  const fs::path data = root / "data";
  fs::create_directories(data);
  std::mt19937_64 rng(seed);
  int newBests = 0;

  for (int round = 0; round < rounds && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    Bests start{};
    if (round > 0) {
      start = ReadStore(data, root / "check").bests;
      for (int& best : start)
        best = static_cast<int>(rng() % (static_cast<unsigned>(best) / 4 + 1));
      ASSERT_TRUE(WriteBests(data, start));
    }

    struct Copy {
      fs::path dir;
      int frames = 0;
      Outcome outcome;
      std::string output;
    };
    Copy copies[2];
    for (int c = 0; c < 2; ++c) {
      Copy& copy = copies[c];
      copy.dir = root / "round" / ("copy" + std::to_string(c));
      std::error_code ec;
      fs::remove_all(copy.dir, ec);
      fs::create_directories(copy.dir);
      copy.frames = std::uniform_int_distribution<int>(1200, 3600)(rng);
      std::ofstream(copy.dir / "play.jsonl") << PlayScript(rng, copy.frames, copy.dir);
    }
    std::thread threads[2];
    for (int c = 0; c < 2; ++c) {
      const std::string gameSeed = std::to_string(rng() % 100000);
      threads[c] = std::thread([&, c, gameSeed] {
        Copy& copy = copies[c];
        copy.outcome = Launch({"--headless", "--lang", "en", "--seed", gameSeed, "--frames",
                               std::to_string(copy.frames), "--data-dir", data.string(), "--script",
                               (copy.dir / "play.jsonl").string()},
                              copy.dir / "output.txt", std::nullopt);
      });
    }
    for (std::thread& t : threads)
      t.join();

    Bests reported = start;
    std::size_t saidOtherCopy = 0;
    for (Copy& copy : copies) {
      copy.output = ReadText(copy.dir / "output.txt");
      EXPECT_EQ(copy.outcome.exitCode, 0) << copy.output;
      EXPECT_FALSE(copy.outcome.hung) << copy.output;
      EXPECT_EQ(Count(copy.output, "is damaged"), 0u) << copy.output;
      EXPECT_EQ(Count(copy.output, "are lost"), 0u) << copy.output;
      saidOtherCopy += Count(copy.output, "another copy of the program is using");
      for (const auto& [at, bests] : ReadDumps(copy.dir, copy.frames)) {
        for (std::size_t i = 0; i < bests.size(); ++i)
          reported[i] = std::max(reported[i], bests[i]);
      }
    }
    EXPECT_EQ(saidOtherCopy, 1u) << "the second copy to open the store says so, once";

    const StoreView view = ReadStore(data, root / "check");
    ASSERT_EQ(view.problem, "");
    for (std::size_t i = 0; i < reported.size(); ++i) {
      EXPECT_GE(view.bests[i], reported[i])
          << "a reported best was lost: stored " << BestsText(view.bests) << ", reported "
          << BestsText(reported);
      newBests += reported[i] > start[i] ? 1 : 0;
    }
  }
  std::cout << "two copies: " << newBests << " bests raised over the rounds" << std::endl;
  EXPECT_GT(newBests, 0) << "the plays never raised a best: the test proved nothing";
  std::error_code ec;
  if (!HasFailure())
    fs::remove_all(root, ec);
  else
    std::cout << "kept for inspection: " << root << std::endl;
}

}  // namespace
