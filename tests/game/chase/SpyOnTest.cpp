#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../support/EffectLog.h"
#include "ChaseWorld.h"
#include "engine/render/Camera.h"
#include "engine/sdk/SdkCallLog.h"
#include "game/audio/AudioManager.h"
#include "game/chase/HouseManager.h"
#include "game/chase/Level.h"
#include "game/chase/Level1.h"
#include "game/chase/Man.h"
#include "game/chase/Obstacle.h"
#include "game/chase/ObstacleManager.h"
#include "game/chase/Player.h"
#include "game/chase/PlayerFly.h"
#include "game/scenekit/SceneAssets.h"
#include "game/screens/UILevelFailed.h"
#include "game/shell/Game.h"

namespace gametest {
namespace {

using game::Level;
using game::Man;
using game::Obstacle;

// The members are public because HideBehind and the sound cases are not members of the fixture and
// drive it through a SpyOnTest reference.
class SpyOnTest : public ::testing::Test {
 public:
  void SetUp() override { ASSERT_TRUE(chase.StartGame(0)) << "the spy-on level did not start"; }

  Level& level() { return *chase.GameController().level; }
  Man& boss() { return *level().m_man; }
  game::Player& runner() { return *level().m_player; }
  game::ObstacleManager& obstacles() {
    return *level().Object().GetComponent<game::ObstacleManager>();
  }
  float BossX() { return boss().GetTransform().Position().x; }
  bool Failed() { return chase.GameController().isLeveEnd; }

  // An obstacle of `type` lying on screen, ahead of the boss (between him and the right edge) or
  // behind him.
  Obstacle* OnScreen(Obstacle::Types type, bool ahead) {
    const engine::ViewEdges view = engine::Camera::Main(chase.Engine())->Edges();
    for (const auto* list : {&obstacles().UpObstacles(), &obstacles().DownObstacles()}) {
      for (const auto& o : *list) {
        if (!o || o->type() != type)
          continue;
        const float x = o->GetTransform().Position().x;
        // The 0.8 margin leaves out obstacles at the edges of the view, and the 0.5 lead leaves
        // out those level with the boss. With the boss at x = 0, an obstacle at 0.4 is neither
        // ahead nor behind.
        const bool inView = x > view.left + 0.8f && x < view.right - 0.8f;
        if (inView && (ahead ? x > BossX() + 0.5f : x < BossX()))
          return o.Get();
      }
    }
    // Null when no obstacle fits, so callers assert on the result before they tap it. The upper
    // row is searched first and wins when both rows have a match.
    return nullptr;
  }

  // Moves the pair of `obstacle` to world x.
  void MovePairTo(Obstacle& obstacle, float x) {
    const auto& up = obstacles().UpObstacles();
    const auto& down = obstacles().DownObstacles();
    for (std::size_t i = 0; i < up.size(); ++i) {
      // Equal indices in the two lists form a pair, so finding either half moves both, and the
      // halves keep the same x.
      if (up[i].Get() == &obstacle || down[i].Get() == &obstacle) {
        for (Obstacle* o : {up[i].Get(), down[i].Get()}) {
          const engine::Vec3 p = o->GetTransform().Position();
          o->GetTransform().SetPosition({x, p.y, p.z});
        }
      }
    }
  }

  // The limit is in frames at 60 per second, so 60 * 7 waits up to seven seconds; false means the
  // state never came.
  bool RunUntilBoss(Man::States state, int limit) {
    return chase.FramesUntil([&] { return boss().state() == state; }, limit);
  }

  bool FailedScreenShown() {
    const game::UILevelFailed* failed = level().m_levelFailedUI.Get();
    return failed && failed->Object().ActiveInHierarchy();
  }

  // Frames with the sounds noted after each one.
  template <typename Pred>
  bool RunUntil(Pred done, int limit) {
    // The predicate is tested only after a frame and its poll, so with a positive limit at least
    // one frame runs even if it already holds, and the sounds of the last frame are in the log.
    // False means the limit ran out.
    for (int i = 0; i < limit; ++i) {
      chase.Frames(1);
      effects.Poll();
      if (done())
        return true;
    }
    return false;
  }
  void Run(int frames) {
    RunUntil([] { return false; }, frames);
  }

  ChaseWorld chase;
  // Declared after chase because its initializer uses the engine of chase; members are built in
  // declaration order.
  EffectLog effects{chase.Engine()};
};

TEST_F(SpyOnTest, PressDuringTheWalkOnAGoodPlaceAheadHidesAndThePlayGoesOn) {
  ASSERT_EQ(boss().state(), Man::States::move);
  Obstacle* place = OnScreen(Obstacle::Types::right, true);
  ASSERT_NE(place, nullptr);

  chase.TapObject(place->Object());
  chase.Frames(1);
  EXPECT_EQ(level().CurObstacle(), place);
  EXPECT_FALSE(runner().Object().ActiveSelf()) << "the leap stands in for the runner";
  EXPECT_FALSE(place->TipsActive());

  // The leap lasts 0.6 s; then the boss stops, and 0.3 s later he turns around.
  ASSERT_TRUE(RunUntilBoss(Man::States::stand, 50));
  EXPECT_TRUE(level().isStand);
  // Stopping alone judges nothing: the place stays in init until the boss has turned, and anim
  // marks the judgement.
  EXPECT_EQ(place->state(), Obstacle::States::init);
  ASSERT_TRUE(RunUntilBoss(Man::States::standBack, 25));
  EXPECT_EQ(place->state(), Obstacle::States::anim);
  EXPECT_FALSE(Failed());

  ASSERT_TRUE(RunUntilBoss(Man::States::move, 100));
  EXPECT_FALSE(Failed());
  EXPECT_EQ(level().CurObstacle(), nullptr);
  EXPECT_EQ(place->state(), Obstacle::States::init);
  EXPECT_TRUE(runner().Object().ActiveSelf());
  EXPECT_FALSE(level().isStand);
}

TEST_F(SpyOnTest, TheWarningSignGoesWhenTheBossLooksBackAtAHidingPlace) {
  // The warning is up; the runner hides during it.
  ASSERT_TRUE(RunUntilBoss(Man::States::stand, 60 * 7));
  ASSERT_TRUE(level().m_warnTips->ActiveSelf());
  Obstacle* place = OnScreen(Obstacle::Types::right, true);
  ASSERT_NE(place, nullptr);
  chase.TapObject(place->Object());
  ASSERT_EQ(level().CurObstacle(), place);
  // The leap ends, he stops again and turns round to judge the hiding place: the sign is gone.
  ASSERT_TRUE(chase.FramesUntil([&] { return place->state() == Obstacle::States::anim; }, 100));
  EXPECT_EQ(boss().state(), Man::States::standBack);
  EXPECT_FALSE(level().m_warnTips->ActiveSelf());
  ASSERT_TRUE(RunUntilBoss(Man::States::move, 100));
  EXPECT_FALSE(Failed());
  EXPECT_FALSE(level().m_warnTips->ActiveSelf());
}

TEST_F(SpyOnTest, AWrongPlaceFailsAtTheJudgementAndPlaysItsSound) {
  Obstacle* place = OnScreen(Obstacle::Types::wrong, true);
  ASSERT_NE(place, nullptr);
  // The obstacle may come without a sound of its own; it then gets one, so the check for a playing
  // effect has a clip to look for.
  if (!place->m_wrongSound)
    place->m_wrongSound = game::SceneAssets::Of(chase.Engine()).Sound("sounds/laugh.wav");
  ASSERT_NE(place->m_wrongSound, nullptr);

  chase.TapObject(place->Object());
  ASSERT_TRUE(chase.FramesUntil([&] { return place->state() == Obstacle::States::anim; }, 80));
  EXPECT_TRUE(chase.IsEffectPlaying(place->m_wrongSound.get()));
  EXPECT_TRUE(Failed());
  EXPECT_EQ(boss().state(), Man::States::standBack);
  // Failure is set at the judgement, but the screen follows about a second later, hence the 70
  // frames allowed below.
  EXPECT_FALSE(FailedScreenShown());
  ASSERT_TRUE(chase.FramesUntil([&] { return FailedScreenShown(); }, 70));
}

TEST_F(SpyOnTest, AGoodPlaceBehindTheBossFailsWithTheBossAngry) {
  Obstacle* place = OnScreen(Obstacle::Types::right, true);
  ASSERT_NE(place, nullptr);
  // The place is picked ahead and its pair then put 1.5 behind the boss, so position is the only
  // thing wrong with it. The boss ends in standAnger here, where a wrong place ahead leaves him in
  // standBack.
  MovePairTo(*place, BossX() - 1.5f);

  chase.TapObject(place->Object());
  ASSERT_TRUE(chase.FramesUntil([&] { return place->state() == Obstacle::States::anim; }, 80));
  EXPECT_TRUE(Failed());
  EXPECT_EQ(boss().state(), Man::States::standAnger);
}

TEST_F(SpyOnTest, NotHidingFailsInTheFirstFrameWithOneSecondOfLookBackLeft) {
  ASSERT_TRUE(RunUntilBoss(Man::States::standBack, 60 * 10));
  EXPECT_FALSE(Failed());
  // Holds the time left one frame earlier. Together with the checks in the loop it pins the
  // failure to the frame that crosses 1.0: a fall from 1.01 to 0.99 passes, one from 0.99 to 0.98
  // does not.
  float before = boss().TimeLeft();
  bool failed = false;
  for (int i = 0; i < 60 && !failed; ++i) {
    chase.Frames(1);
    if (Failed()) {
      failed = true;
      EXPECT_LE(boss().TimeLeft(), 1.0f);
      EXPECT_GT(before, 1.0f) << "the check came a frame late";
    }
    before = boss().TimeLeft();
  }
  ASSERT_TRUE(failed);
  EXPECT_EQ(boss().state(), Man::States::standBackAnger);
}

TEST_F(SpyOnTest, PressesWhileTheBossLooksBackDoNothingButHideTheHint) {
  ASSERT_TRUE(RunUntilBoss(Man::States::standBack, 60 * 10));
  Obstacle* place = OnScreen(Obstacle::Types::right, true);
  ASSERT_NE(place, nullptr);
  // Turned on by hand, since the hint must be showing for the press to hide it.
  place->SetTipsActive(true);

  chase.TapObject(place->Object());
  chase.Frames(1);
  EXPECT_EQ(level().CurObstacle(), nullptr);
  EXPECT_TRUE(runner().Object().ActiveSelf());
  EXPECT_FALSE(place->TipsActive());
  EXPECT_TRUE(chase.FramesUntil([&] { return Failed(); }, 100));
}

TEST_F(SpyOnTest, ASecondPressWhileHidingDoesNothing) {
  Obstacle* first = OnScreen(Obstacle::Types::right, true);
  ASSERT_NE(first, nullptr);
  chase.TapObject(first->Object());
  chase.Frames(1);
  Obstacle* second = OnScreen(Obstacle::Types::wrong, true);
  ASSERT_NE(second, nullptr);
  second->SetTipsActive(true);
  chase.TapObject(second->Object());
  chase.Frames(1);
  EXPECT_EQ(level().CurObstacle(), first);
  EXPECT_FALSE(second->TipsActive());
}

// A leap longer than the look back: the boss walks on and releases the hiding place before the
// leap ends. The end of that leap then judges nothing and leaves the boss walking.
TEST_F(SpyOnTest, AHidingPlaceReleasedBeforeTheLeapEndsIsNotActedOn) {
  // Set on the template before the tap, because the leap is made from it; at 5 frames per second
  // the leap outlasts the whole look back.
  level().m_playerFlyTemplate->SetFps(5);
  ASSERT_TRUE(RunUntilBoss(Man::States::stand, 60 * 10));
  Obstacle* place = OnScreen(Obstacle::Types::right, true);
  ASSERT_NE(place, nullptr);
  chase.TapObject(place->Object());
  chase.Frames(1);
  ASSERT_EQ(level().CurObstacle(), place);
  ASSERT_TRUE(RunUntilBoss(Man::States::move, 60 * 4));
  EXPECT_EQ(level().CurObstacle(), nullptr);
  EXPECT_TRUE(runner().Object().ActiveSelf());
  engine::SceneObject* leap = nullptr;
  for (engine::SceneObject* child : level().Object().Children()) {
    // The template carries a PlayerFly too, so it is skipped; what remains is the leap in play.
    if (child->GetComponent<game::PlayerFly>() && child != &level().m_playerFlyTemplate->Object())
      leap = child;
  }
  ASSERT_NE(leap, nullptr) << "the slow leap should still be playing";
  // The reference turns empty when the leap is destroyed, which a raw pointer could not tell.
  engine::Ref<engine::SceneObject> playing = leap;
  ASSERT_TRUE(chase.FramesUntil([&] { return !playing; }, 60 * 4));
  // The turn comes 0.3 s, or 18 frames, after the stop at a leap's end; 30 frames are enough for a
  // late judgement to show.
  chase.Frames(30);
  EXPECT_FALSE(Failed());
  EXPECT_EQ(boss().state(), Man::States::move) << "the leap's end stopped the walking boss";
  EXPECT_EQ(place->state(), Obstacle::States::init);
  EXPECT_FALSE(level().isStand);
}

// The runner hides behind a good place ahead at every warning, so the play goes on for a long time.
TEST_F(SpyOnTest, SpeedStepsComeAtTheFirstStopAfterFiveSecondsOfWalkingOnePerStop) {
  const float dt = 1.0f / 60.0f;
  float walkedSinceStep = 0.0f;
  int steps = 0;
  int stepsThisStop = 0;
  int framesOwed = 0;
  bool pressed = false;
  for (int frame = 0; frame < 60 * 45; ++frame) {
    const float rateBefore = level().speedRate;
    const bool walking = !level().isStand;
    const int bossFps = boss().fps();
    const float bossRate = boss().standBackTimeRate();
    // One tap per stop: pressed stays set until the boss walks again. The tap takes the place of
    // Frames(1) in this pass, and the walking time below counts either as one frame.
    if (boss().state() == Man::States::stand && !level().CurObstacle() && !pressed) {
      Obstacle* place = OnScreen(Obstacle::Types::right, true);
      ASSERT_NE(place, nullptr);
      chase.TapObject(place->Object());
      pressed = true;
    } else {
      chase.Frames(1);
    }
    if (boss().state() == Man::States::move)
      pressed = false;
    ASSERT_FALSE(Failed()) << "frame " << frame;
    // Uses the level's state from before the frame, so the frame in which the boss stops still
    // counts as walking.
    if (walking)
      walkedSinceStep += dt;
    if (!level().isStand)
      stepsThisStop = 0;
    // Standing after five seconds of walking owes a step; the stop's first frame may still have
    // been walking when the level ran, so the step may come one frame later.
    if (level().isStand && level().speedRate == rateBefore && walkedSinceStep >= 5.0f + dt)
      ++framesOwed;
    ASSERT_LE(framesOwed, 1) << "no step at the first stop after five seconds, frame " << frame;
    if (level().speedRate != rateBefore) {
      framesOwed = 0;
      ++steps;
      ++stepsThisStop;
      EXPECT_TRUE(level().isStand) << "a step while walking";
      // This sum is kept apart from the level's own timer and may differ from it by a frame at
      // either end, hence the two frames of slack.
      EXPECT_GE(walkedSinceStep, 5.0f - 2 * dt);
      EXPECT_EQ(stepsThisStop, 1) << "two steps in one stop";
      EXPECT_FLOAT_EQ(level().speedRate, rateBefore + 1.0f);
      EXPECT_EQ(boss().fps(), bossFps + 5);
      EXPECT_NEAR(boss().standBackTimeRate(), std::max(0.2f, bossRate - 0.1f), 1e-5f);
      walkedSinceStep = 0.0f;
    }
  }
  EXPECT_GE(steps, 2);
}

TEST_F(SpyOnTest, TheBossRateBottomsOutAtTwoTenthsWhileSpeedAndFrameRatesRise) {
  const int runnerFps = runner().fps();
  const int bossFps = boss().fps();
  for (int k = 1; k <= 10; ++k) {
    // Setting both fields meets the conditions for a step at once, so each pass needs one frame
    // instead of five seconds of walking. The rate of the boss reaches 0.2 at k = 8 and stays
    // there for 9 and 10, while the speed goes on to 11.
    level().isStand = true;
    level().changeSpeedTime = 5.0f;
    chase.Frames(1);
    EXPECT_FLOAT_EQ(level().speedRate, 1.0f + static_cast<float>(k)) << "step " << k;
    EXPECT_NEAR(boss().standBackTimeRate(), std::max(0.2f, 1.0f - 0.1f * static_cast<float>(k)),
                1e-5f)
        << "step " << k;
    EXPECT_EQ(runner().fps(), runnerFps + 5 * k);
    EXPECT_EQ(boss().fps(), bossFps + 5 * k);
  }
  boss().SetState(Man::States::stand);
  EXPECT_NEAR(boss().TimeLeft(), 0.4f, 1e-5f) << "the shortest stop";
}

TEST_F(SpyOnTest, AtMostOnePairIsRecycledPerFrame) {
  auto pairs = [&] {
    std::set<const Obstacle*> all;
    for (const auto& o : obstacles().UpObstacles())
      all.insert(o.Get());
    return all;
  };
  // A step far past the right edge takes every pair out of the view at once.
  for (int call = 0; call < 4; ++call) {
    // Compared by address; std::set keeps the entries sorted, as set_difference requires.
    const std::set<const Obstacle*> before = pairs();
    const float firstX = obstacles().UpObstacles().front()->GetTransform().LocalPosition().x;
    obstacles().Move(60.0f * 100.0f);
    const std::set<const Obstacle*> after = pairs();
    std::vector<const Obstacle*> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(gone));
    EXPECT_EQ(gone.size(), 1u) << "call " << call;
    EXPECT_EQ(after.size(), before.size());
    ASSERT_EQ(obstacles().UpObstacles().size(), obstacles().DownObstacles().size());
    const float newX = obstacles().UpObstacles().front()->GetTransform().LocalPosition().x;
    // The step is 6000 / 60 = 100 units, and the new pair goes in 7 to the left of the old front:
    // from firstX = -10 the old front moves to 90 and the new pair stands at 83.
    EXPECT_NEAR(newX, firstX + 100.0f - 7.0f, 1e-3f) << "the new pair joins the front";
    EXPECT_NEAR(obstacles().DownObstacles().front()->GetTransform().LocalPosition().x, newX, 1e-4f);
    chase.Frames(1);
  }
}

TEST_F(SpyOnTest, TheNextHidingPlaceIsTheNearestShownOneAheadOfTheBossOnItsRow) {
  const auto& up = obstacles().UpObstacles();
  const auto& down = obstacles().DownObstacles();
  ASSERT_GE(up.size(), 3u);
  const float bossX = BossX();
  // Pair 0 behind the boss, pair 1 nearest ahead but its upper place hidden, pair 2 further
  // ahead; every other pair far off.
  const float xs[] = {bossX - 1.0f, bossX + 1.5f, bossX + 3.0f};
  for (std::size_t i = 0; i < up.size(); ++i)
    MovePairTo(*up[i], i < 3 ? xs[i] : bossX + 50.0f + static_cast<float>(i));
  up[1]->Object().SetActive(false);
  EXPECT_EQ(level().NextHidingPlace(true), up[2].Get());
  EXPECT_EQ(level().NextHidingPlace(false), down[1].Get());

  // Nothing shown ahead on a row: no place there.
  for (std::size_t i = 1; i < up.size(); ++i)
    up[i]->Object().SetActive(false);
  EXPECT_EQ(level().NextHidingPlace(true), nullptr);
}

// Each event of the spy-on play with the sound a player hears for it, once, at full volume.
struct SpyOnSoundCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must capture nothing; they get the
  // running fixture as their argument.
  void (*act)(SpyOnTest&);
  game::AudioManager::ListedSound sound;
  // The exact number of plays expected; 0 means the sound must not be heard.
  int plays;
};

void HideBehind(SpyOnTest& t, Obstacle::Types type) {
  Obstacle* place = t.OnScreen(type, true);
  ASSERT_NE(place, nullptr);
  t.chase.TapObject(place->Object());
  t.effects.Poll();
}

class SpyOnSound : public SpyOnTest, public ::testing::WithParamInterface<SpyOnSoundCase> {};

TEST_P(SpyOnSound, EachEventPlaysItsSoundOnce) {
  const SpyOnSoundCase& c = GetParam();
  effects.Clear();
  c.act(*this);
  effects.ExpectPlayed(c.sound, c.plays);
}

using game::AudioClipList;
INSTANTIATE_TEST_SUITE_P(
    Events, SpyOnSound,
    ::testing::Values(
        // Heard when the boss stops, before he turns: the moment to hide.
        SpyOnSoundCase{"TheWarningComesAtTheStop",
                       [](SpyOnTest& t) {
                         ASSERT_TRUE(t.RunUntil(
                             [&] { return t.boss().state() == Man::States::stand; }, 60 * 7));
                       },
                       &AudioClipList::warnSound, 1},
        SpyOnSoundCase{"TheLookBackIsNoSecondWarning",
                       [](SpyOnTest& t) {
                         // Running through the stop to the look back covers both moments, so a
                         // second warning at the turn would make the count 2.
                         ASSERT_TRUE(t.RunUntil(
                             [&] { return t.boss().state() == Man::States::standBack; }, 60 * 10));
                       },
                       &AudioClipList::warnSound, 1},
        SpyOnSoundCase{"TheLeap",
                       [](SpyOnTest& t) {
                         HideBehind(t, Obstacle::Types::right);
                         t.Run(5);
                       },
                       &AudioClipList::flySound, 1},
        SpyOnSoundCase{"AGoodHidingIsNoHurt",
                       [](SpyOnTest& t) {
                         HideBehind(t, Obstacle::Types::right);
                         ASSERT_TRUE(t.RunUntil(
                             [&] { return t.boss().state() == Man::States::move; }, 60 * 4));
                       },
                       &AudioClipList::manHurtSound, 0},
        SpyOnSoundCase{"ABadHidingHurtsOnce",
                       [](SpyOnTest& t) {
                         HideBehind(t, Obstacle::Types::wrong);
                         ASSERT_TRUE(t.RunUntil([&] { return t.Failed(); }, 80));
                         // A further second after the failure, so that a repeat of the sound would
                         // be counted.
                         t.Run(60);
                       },
                       &AudioClipList::manHurtSound, 1},
        SpyOnSoundCase{"BeingSeenAngersOnce",
                       [](SpyOnTest& t) {
                         ASSERT_TRUE(t.RunUntil([&] { return t.Failed(); }, 60 * 10));
                         t.Run(60);
                       },
                       &AudioClipList::manAngerSound, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpyOnTest, TheStreetScrollsRightAtTheRateAndTheScoreGrowsByHalfTheRatePerSecond) {
  ASSERT_EQ(boss().state(), Man::States::move);
  ASSERT_GT(boss().TimeLeft(), 1.6f) << "the walk is shorter than the measure";
  level().speedRate = 2.0f;  // not 1, so a lost factor shows
  auto& houses = *level().Object().GetComponent<game::HouseManager>();
  // The street moves right and recycled pieces come in at the front, so the front entries are the
  // last to be recycled. The references keep following them if something joins ahead.
  engine::Ref<engine::SceneObject> house = houses.m_houses.front();
  engine::Ref<Obstacle> up = obstacles().UpObstacles().front();
  engine::Ref<Obstacle> down = obstacles().DownObstacles().front();
  const float score = chase.GameController().levelScore;
  const float step = 2.0f / 60.0f;
  for (int frame = 0; frame < 90; ++frame) {
    const float houseX = house->GetTransform().LocalPosition().x;
    const float obstacleX = up->GetTransform().LocalPosition().x;
    chase.Frames(1);
    ASSERT_FALSE(level().isStand);
    ASSERT_NEAR(house->GetTransform().LocalPosition().x - houseX, step, 1e-4f) << frame;
    ASSERT_NEAR(up->GetTransform().LocalPosition().x - obstacleX, step, 1e-4f) << frame;
    ASSERT_FLOAT_EQ(down->GetTransform().LocalPosition().x, up->GetTransform().LocalPosition().x);
  }
  // A step of 0.05 x rate every 0.1 s, the excess dropped: 12 to 15 steps in 1.5 seconds.
  const float gained = chase.GameController().levelScore - score;
  // A tenth of a second takes 6 frames, or 7 if rounding leaves the sum just short: 90 / 6 gives
  // 15 steps and 90 / 7 gives 12. With the rate at 2 a step is 0.1, so the gain lies between 1.2
  // and 1.5.
  EXPECT_GE(gained, 12 * 0.1f - 1e-3f);
  EXPECT_LE(gained, 15 * 0.1f + 1e-3f);
}

TEST_F(SpyOnTest, TheWarningSignShowsOverTheStoppedBossAndGoesWhenHeLooksBack) {
  engine::SceneObject& sign = *level().m_warnTips;
  EXPECT_FALSE(sign.ActiveInHierarchy()) << "shown while the boss walks";
  ASSERT_TRUE(RunUntil([&] { return boss().state() == Man::States::stand; }, 60 * 7));
  EXPECT_TRUE(sign.ActiveInHierarchy()) << "not shown at the stop";
  EXPECT_NEAR(sign.GetTransform().Position().x, boss().GetTransform().Position().x, 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return boss().state() == Man::States::standBack; }, 60 * 3));
  EXPECT_FALSE(sign.ActiveInHierarchy()) << "still shown on the look back";
}

// Every pair of obstacles has exactly one good hiding place, and the hand hints point only at the
// good places of the first pairs laid out, whatever the seed and however often pairs are recycled.
TEST(SpyOnFairness, OneGoodPlacePerPairAndHintsOnlyOnTheFirstPairsGoodPlaces) {
  for (std::uint64_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
    ChaseWorld chase;
    // Seeded before the load, so that the first pairs are drawn from this seed too.
    chase.Engine().GetRandom().Seed(seed);
    ASSERT_TRUE(chase.LoadGame(0)) << seed;
    auto& manager = *chase.GameController().level->Object().GetComponent<game::ObstacleManager>();
    // Held as references, so a destroyed pair's address taken again by a new one is not mistaken
    // for it.
    const std::vector<engine::Ref<Obstacle>> first = manager.UpObstacles();
    ASSERT_EQ(first.size(), 5u);
    int upperGood = 0;
    int pairs = 0;
    // Round 0 checks the layout as loaded; each later round follows one recycle.
    for (int round = 0; round <= 40; ++round) {
      const auto& up = manager.UpObstacles();
      const auto& down = manager.DownObstacles();
      ASSERT_EQ(up.size(), down.size());
      for (std::size_t i = 0; i < up.size(); ++i) {
        const bool upGood = up[i]->type() == Obstacle::Types::right;
        const bool downGood = down[i]->type() == Obstacle::Types::right;
        ASSERT_NE(upGood, downGood) << "seed " << seed << ", round " << round << ", pair " << i;
        // References to destroyed obstacles are empty, so a recycled pair no longer counts as
        // original.
        const bool original = std::any_of(
            first.begin(), first.end(), [&](const auto& o) { return o && o.Get() == up[i].Get(); });
        EXPECT_EQ(up[i]->TipsActive(), original && upGood)
            << "seed " << seed << ", round " << round << ", pair " << i;
        EXPECT_EQ(down[i]->TipsActive(), original && downGood)
            << "seed " << seed << ", round " << round << ", pair " << i;
        // The first pairs are counted in round 0 only, later ones in each round they are present.
        // The tally serves the two bounds below, not a ratio.
        if (round == 0 || !original) {
          upperGood += upGood;
          ++pairs;
        }
      }
      // A step far past the right edge recycles one pair.
      manager.Move(60.0f * 100.0f);
      chase.Frames(1);
    }
    // Upper or lower with equal chance: not always the same row.
    EXPECT_GT(upperGood, 0) << seed;
    EXPECT_LT(upperGood, pairs) << seed;
  }
}

// The failure routine of both chase games keeps the best score, truncated, and posts it.
struct BestCase {
  const char* name;
  int gameIndex;
  float score;
  int stored;
  int expectedBest;
  // True also when the truncated score only equals the saved best, as with 12.9 against 12, but
  // not when both are 0.
  bool reported;
};

class BestScoreTest : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestScoreTest, IsKeptTruncatedShownAndPosted) {
  const BestCase& c = GetParam();
  ChaseWorld chase;
  ASSERT_TRUE(chase.StartGame(c.gameIndex));
  game::Game& g = chase.GameController();
  EXPECT_TRUE(g.SetScore(c.gameIndex, c.stored));
  chase.Services().Calls().Clear();
  g.levelScore = c.score;
  game::UILevelFailed* failed = nullptr;
  if (c.gameIndex == 0) {
    g.level->CheckManFoudPlayer();
    failed = g.level->m_levelFailedUI.Get();
  } else {
    g.GameFailed();
    g.level1->LevelFailed();
    failed = g.level1->m_levelFailedUI.Get();
  }
  ASSERT_NE(failed, nullptr);
  chase.Frames(55);
  EXPECT_FALSE(failed->Object().ActiveInHierarchy()) << "shown before its second";
  ASSERT_TRUE(chase.FramesUntil([&] { return failed->Object().ActiveInHierarchy(); }, 15));
  EXPECT_EQ(g.GetScore(c.gameIndex), c.expectedBest);
  EXPECT_EQ(failed->score, c.expectedBest);
  const auto reports = chase.Services().Calls().Find("gameServices", "ReportScore");
  ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
  if (c.reported) {
    // The identifiers as the game-services account issued them, not the constants: a swap of the
    // two constants must fail here.
    const char* board = c.gameIndex == 0 ? "CgkIbossdash0spy00" : "CgkIbossdash1esc00";
    EXPECT_EQ(reports[0].args, (std::vector<std::string>{std::to_string(c.expectedBest), board}))
        << "posted to the wrong leaderboard";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chase, BestScoreTest,
    ::testing::Values(BestCase{"SpyOnAboveTheBestStoresItsWholePart", 0, 12.9f, 12, 12, true},
                      BestCase{"SpyOnBelowTheBestLeavesIt", 0, 11.5f, 12, 12, false},
                      BestCase{"SpyOnFirstScoreTruncatesDown", 0, 7.99f, 0, 7, true},
                      BestCase{"SpyOnNothingAgainstNothing", 0, 0.0f, 0, 0, false},
                      BestCase{"EscapeAboveTheBest", 1, 30.7f, 29, 30, true},
                      BestCase{"EscapeEqualToTheBestAfterTruncation", 1, 29.4f, 29, 29, true},
                      BestCase{"EscapeBelowTheBest", 1, 3.0f, 29, 29, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gametest
