// A level while the game is away: out of focus, in the background, and under an app-open ad or an
// interstitial of the desktop simulators, the escape level stands exactly where it was (score,
// runner, boss, street, timers, animation) until the game is back, and then runs on. Only a
// return from the background may bring the app-open ad; a return from another window never does.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/Advertising.h"
#include "engine/sdk/desktop/DesktopAdvertising.h"
#include "game/ads/AdsManager.h"
#include "game/boot/DesktopSimulators.h"
#include "game/boot/GameScenes.h"
#include "game/chase/Level1.h"
#include "game/chase/Man.h"
#include "game/chase/Player.h"
#include "game/chase/RunObstacle.h"
#include "game/chase/RunObstacleManager.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace gametest {
namespace {

using Kind = engine::InputEvent::Kind;

// Everything of the escape level that moves while it is played.
struct EscapeState {
  float score = 0;
  float scoreStepTime = 0, changeSpeedTime = 0, speedRate = 0;
  engine::Vec3 runner, boss;
  int runnerFrame = 0, bossFrame = 0;
  std::vector<float> obstacles;
  double gameTime = 0;
  bool operator==(const EscapeState&) const = default;
};

void PrintTo(const EscapeState& s, std::ostream* os) {
  *os << "score " << s.score << ", runner x " << s.runner.x << " y " << s.runner.y << ", boss x "
      << s.boss.x << ", first obstacle x " << (s.obstacles.empty() ? 0.0f : s.obstacles[0])
      << ", timers " << s.scoreStepTime << " / " << s.changeSpeedTime << ", game time "
      << s.gameTime;
}

// The real start-up scene with the desktop simulators, as the program runs it, on a date clock
// that follows the frames (and can be moved on, for the interstitial's 25 seconds).
class AwayWorld {
 public:
  AwayWorld() {
    engine::Log::SetConsoleEnabled(false);
    const auto start = std::chrono::system_clock::now();
    world.Engine().GetWallClock().SetSource([this, start] {
      return start + std::chrono::duration_cast<engine::DateTime::Clock::duration>(
                         std::chrono::duration<double>(
                             world.Engine().GetTime().UnscaledTimeSinceStart() + clockAhead));
    });
    game::AddDesktopSimulators(world.Engine());
    game::RegisterGameScenes(world.Engine().Scenes().Registry());
    world.Engine().Scenes().LoadSceneNow("Boot");
    // Consent, the SDK's start and the first app-open load, in the simulators' real seconds.
    world.Frames(180);
  }

  engine::Engine& E() { return world.Engine(); }
  game::Game& TheGame() { return *game::App::instance()->game(); }
  game::AdsManager& Ads() { return game::AdsManager::Of(E()); }
  engine::DesktopAdvertising& Sdk() { return *E().Find<engine::DesktopAdvertising>(); }
  game::Level1& Level() { return *TheGame().level1; }

  // Escape from the title, its tip closed with a press in the sky, the runner back on its feet
  // and the obstacles moved far ahead, so nothing but the street moves.
  bool StartEscape() {
    TheGame().gameLevel = 1;
    TheGame().CreateLevel();
    for (int i = 0; i < 600 && !TheGame().level1.Get(); ++i)
      world.Frames(1);
    if (!TheGame().level1.Get())
      return false;
    world.Frames(5);
    E().GetPointer().Press({1100.0f, 560.0f});
    world.Frames(1);
    E().GetPointer().Release({1100.0f, 560.0f});
    world.Frames(1);  // the release that closed the tip jumps
    for (int i = 0; i < 120 && Level().m_player->state() != game::Player::States::run; ++i)
      world.Frames(1);
    for (const auto& o : Level().obstacle()->obstacles()) {
      const engine::Vec3 p = o->GetTransform().Position();
      o->GetTransform().SetPosition({p.x + 400.0f, p.y, p.z});
    }
    world.Frames(30);
    return !TheGame().IsPause() && Level().m_player->state() == game::Player::States::run;
  }

  EscapeState State() {
    game::Level1& level = Level();
    EscapeState s;
    s.score = TheGame().levelScore;
    s.scoreStepTime = level.scoreStepTime;
    s.changeSpeedTime = level.changeSpeedTime;
    s.speedRate = level.speedRate;
    s.runner = level.m_player->GetTransform().LocalPosition();
    s.boss = level.m_man->GetTransform().LocalPosition();
    s.runnerFrame = level.m_player->curFrame();
    s.bossFrame = level.m_man->curFrame();
    for (const auto& o : level.obstacle()->obstacles())
      s.obstacles.push_back(o->GetTransform().Position().x);
    s.gameTime = E().GetTime().TimeSinceStart();
    return s;
  }

  TestWorld world;
  double clockAhead = 0.0;
};

enum class Away { OutOfFocus, Background, AppOpenAd, Interstitial };

struct Row {
  const char* name;
  Away away;
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

class AwayLevel : public ::testing::TestWithParam<Row> {};

TEST_P(AwayLevel, StandsStillUntilTheGameIsBackThenRunsOn) {
  const Away away = GetParam().away;
  AwayWorld w;
  ASSERT_NE(w.Ads().sad(), nullptr) << "no app-open ad was loaded at the SDK's start";
  if (away != Away::Background) {
    // A level has ended before (its failed screen asked for an interstitial, too early for one):
    // from now on a return from the background may bring the app-open ad.
    w.Ads().ShowInterstitial(25);
    ASSERT_TRUE(w.Ads().canShowSplash());
  }
  ASSERT_TRUE(w.StartEscape()) << "escape did not come up running";
  ASSERT_EQ(w.Sdk().Showing(), nullptr);

  const EscapeState before = w.State();
  switch (away) {
    case Away::OutOfFocus:
      w.E().FeedInput({.kind = Kind::FocusLost});
      break;
    case Away::Background:
    case Away::AppOpenAd:
      w.E().FeedInput({.kind = Kind::Suspend});
      break;
    case Away::Interstitial:
      ASSERT_NE(w.Ads().iad(), nullptr) << "the level start loads an interstitial";
      w.clockAhead = 30.0;
      w.Ads().ShowInterstitial(25);
      ASSERT_NE(w.Sdk().Showing(), nullptr);
      break;
  }
  w.world.Frames(300);
  EXPECT_EQ(w.State(), before) << "the level moved while the game was away";

  switch (away) {
    case Away::OutOfFocus:
      w.E().FeedInput({.kind = Kind::FocusGained});
      break;
    case Away::Background:
      // No level has ended yet: the return brings no app-open ad.
      w.E().FeedInput({.kind = Kind::Resume});
      break;
    case Away::AppOpenAd:
      w.E().FeedInput({.kind = Kind::Resume});
      ASSERT_NE(w.Sdk().Showing(), nullptr) << "the return from the background brings the ad";
      EXPECT_EQ(w.Sdk().Showing()->Format(), engine::AdFormat::AppOpen);
      w.world.Frames(300);
      EXPECT_EQ(w.State(), before) << "the level moved under the app-open ad";
      break;
    case Away::Interstitial:
      break;
  }
  if (away == Away::AppOpenAd || away == Away::Interstitial) {
    w.Sdk().CloseShowing();
    w.world.Frames(1);
  }
  if (away == Away::OutOfFocus || away == Away::Background) {
    EXPECT_EQ(w.Sdk().Showing(), nullptr) << "the return brought an ad";
  }

  EXPECT_FALSE(w.E().IsAway());
  w.world.Frames(1);
  EXPECT_NE(w.State().obstacles, before.obstacles) << "the street did not move on";
  EXPECT_GT(w.State().gameTime, before.gameTime);
  w.world.Frames(60);
  EXPECT_GT(w.State().score, before.score);
}

INSTANTIATE_TEST_SUITE_P(Table, AwayLevel,
                         ::testing::Values(Row{"OutOfFocus", Away::OutOfFocus},
                                           Row{"Background", Away::Background},
                                           Row{"AppOpenAd", Away::AppOpenAd},
                                           Row{"Interstitial", Away::Interstitial}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gametest
