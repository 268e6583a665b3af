#include <gtest/gtest.h>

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
  int loadedGame = -1;
};

// Plays `game` from the title until its mark is reached, the play fails or time runs out.
Play PlayToGoal(int game, std::uint32_t seed) {
  autoplay::HeadlessGame session(seed, BOSSDASH_ASSETS_DIR);
  autoplay::Autoplayer bot(session.Engine(), {.game = game, .seed = seed});
  Play play;
  for (; play.seconds < LIMIT_SECONDS; play.seconds += DT) {
    bot.Act();
    session.Step(DT);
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
      for (int mode : {0, 1})
        for (int side : {0, 1})
          EXPECT_GT(play.tally.hits[mode][side], 0) << "mode " << mode << " side " << side;
      break;
    case 3:
      EXPECT_GE(play.tally.score, 40.0);
      break;
  }
}

std::string GameName(const ::testing::TestParamInfo<int>& info) {
  static const char* names[] = {"SpyOn", "Escape", "Basketball", "Muscle"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Games, AutoplayGoal, ::testing::Values(0, 1, 2, 3), GameName);

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
  engine::Log::SetConsoleEnabled(false);
  const Play a = PlayToGoal(0, 5);
  const Play b = PlayToGoal(0, 5);
  EXPECT_EQ(a.seconds, b.seconds);
  EXPECT_EQ(a.tally.score, b.tally.score);
  EXPECT_EQ(a.tally.lookBacks, b.tally.lookBacks);
}

}  // namespace
}  // namespace autoplaytest
