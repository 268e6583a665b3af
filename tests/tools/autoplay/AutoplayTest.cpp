/*
 * Plays simulated games in fixed 1/60 s steps and checks that the automatic player meets each
 * game's mark without a failure. PlayToGoal builds a fresh session and bot on every call, steps
 * them in turn and returns a Play, which one test holds against per-game thresholds and another
 * against a second play with the same seed. The last test starts the bossdash_autoplay program
 * through a shell instead and judges it by exit code and printed JSON.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Autoplayer.h"
#include "HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace autoplaytest {
namespace {

constexpr double DT = 1.0 / 60.0;
// Game time allowed to reach a mark; a good player needs two to three minutes for each.
constexpr double LIMIT_SECONDS = 6.0 * 60.0;

struct Play {
  autoplay::Tally tally;
  double seconds = 0.0;
  // Stays -1 while the bot reports nothing higher, so it can't pass for one of the games 0 to 3.
  int loadedGame = -1;
};

// Plays `game` from the title until its mark is reached, the play fails or time runs out.
Play PlayToGoal(int game, std::uint32_t seed) {
  autoplay::HeadlessGame session(seed, BOSSDASH_ASSETS_DIR);
  autoplay::Autoplayer bot(session.Engine(), {.game = game, .seed = seed});
  Play play;
  // The limit allows about 360 * 60 = 21600 rounds. A break skips the increment, so a mark met in
  // the first round leaves `seconds` at 0.
  for (; play.seconds < LIMIT_SECONDS; play.seconds += DT) {
    bot.Act();
    session.Step(DT);
    // Keeps the highest index reported, so a lower value later in the play doesn't erase it.
    play.loadedGame = std::max(play.loadedGame, bot.LoadedGame());
    if (autoplay::ReachedGoal(game, bot.GetTally()) || bot.GetTally().failures > 0)
      break;
  }
  play.tally = bot.GetTally();
  return play;
}

std::string Describe(const Play& p) {
  const auto& h = p.tally.hits;
  return "after " + std::to_string(p.seconds) + " s: score " + std::to_string(p.tally.score) +
         ", look-backs " + std::to_string(p.tally.lookBacks) + ", running " +
         std::to_string(p.tally.runSeconds) + " s with " + std::to_string(p.tally.falls) +
         " falls, hits front " + std::to_string(h[0][0]) + "/" + std::to_string(h[0][1]) +
         " back " + std::to_string(h[1][0]) + "/" + std::to_string(h[1][1]) + ", lives lost " +
         std::to_string(p.tally.livesLost) + ", failures " + std::to_string(p.tally.failures);
}

class AutoplayGoal : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { engine::Log::SetConsoleEnabled(false); }
};

TEST_P(AutoplayGoal, AGoodPlayerReachesTheMarkFromTheTitleWithoutFailing) {
  const int game = GetParam();
  const Play play = PlayToGoal(game, 11);
  SCOPED_TRACE(Describe(play));
  EXPECT_EQ(play.loadedGame, game) << "the title's button led into the game";
  EXPECT_EQ(play.tally.attempts, 1);
  EXPECT_EQ(play.tally.failures, 0);
  EXPECT_TRUE(autoplay::ReachedGoal(game, play.tally));
  switch (game) {
    case 0:
      EXPECT_GE(play.tally.lookBacks, 20);
      EXPECT_GT(play.tally.score, 0.0);
      break;
    case 1:
      EXPECT_GE(play.tally.runSeconds, 120.0) << "two minutes without being caught";
      break;
    case 2:
      EXPECT_GE(play.tally.score, 30.0);
      // Each of the four counters must be above zero, so hits gathered in a single mode or side
      // don't pass.
      for (int mode : {0, 1})
        for (int side : {0, 1})
          EXPECT_GT(play.tally.hits[mode][side], 0) << "mode " << mode << " side " << side;
      break;
    case 3:
      EXPECT_GE(play.tally.score, 40.0);
      break;
  }
}

// GoogleTest needs unique names made of letters, digits and underscores. The parameter is the
// array index, so a value added to the suite needs an entry here too.
std::string GameName(const ::testing::TestParamInfo<int>& info) {
  static const char* names[] = {"SpyOn", "Escape", "Basketball", "Muscle"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Games, AutoplayGoal, ::testing::Values(0, 1, 2, 3), GameName);

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
  engine::Log::SetConsoleEnabled(false);
  for (int game : {0, 2}) {
    SCOPED_TRACE("game " + std::to_string(game));
    const Play a = PlayToGoal(game, 5);
    const Play b = PlayToGoal(game, 5);
    // Exact comparison of doubles is meant: equal seeds must give the same number of steps and the
    // same sums, with no tolerance.
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.tally.score, b.tally.score);
    EXPECT_EQ(a.tally.lookBacks, b.tally.lookBacks);
    EXPECT_EQ(a.tally.hits, b.tally.hits);
  }
}

// Runs the command and gathers what it prints; the exit code goes to `code`.
std::string RunCommand(const std::string& args, int& code) {
  const std::string command =
      std::string(BOSSDASH_TEST_BIN_DIR) + "/bossdash_autoplay " + args + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    code = -1;
    return out;
  }
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe))
    out += buffer;
  const int status = pclose(pipe);
  // A program ended by a signal has no exit code and gives -1, the same as a pipe that couldn't be
  // opened.
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(AutoplayCommand, ReportsTheGoalAsAJsonLineAndRefusesABadCommandLine) {
  int code = 0;
  const std::string out = RunCommand("--game 3 --goal --seed 4", code);
  EXPECT_EQ(code, 0) << out;
  // With exceptions off, bad JSON yields a discarded value, which the next assertion catches
  // before any field is read.
  const nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << out;
  EXPECT_EQ(report["game"], 3);
  EXPECT_EQ(report["reached"], true);
  EXPECT_GE(report["score"].get<double>(), 40.0);
  EXPECT_EQ(report["failures"], 0);

  for (const char* bad : {"--game 7", "--seed", "--minutes -1", "--frobnicate"}) {
    SCOPED_TRACE(bad);
    RunCommand(bad, code);
    EXPECT_EQ(code, 2);
  }
}

}  // namespace
}  // namespace autoplaytest
