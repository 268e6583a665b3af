#include <gtest/gtest.h>

#include <set>

#include "ChaseWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chase/Level1.h"
#include "game/chase/Man.h"
#include "game/chase/Player.h"
#include "game/chase/RunObstacle.h"
#include "game/chase/RunObstacleManager.h"
#include "game/screens/UILevelFailed.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace gametest {
namespace {

using game::Level1;
using game::Man;
using game::Player;

class EscapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(chase.StartGame(1)) << "the escape level did not start";
    // The press that closed the tips panel was a tap: the runner jumped. Let it land, and move the
    // obstacles far ahead so that nothing knocks it down unasked.
    ASSERT_TRUE(chase.FramesUntil([&] { return runner().state() == Player::States::run; }, 120));
    for (const auto& o : level().obstacle()->obstacles()) {
      const engine::Vec3 p = o->GetTransform().Position();
      o->GetTransform().SetPosition({p.x + 400.0f, p.y, p.z});
    }
    chase.Frames(10);
  }

  Level1& level() { return *chase.GameController().level1; }
  Player& runner() { return *level().m_player; }
  Man& boss() { return *level().m_man; }
  engine::Pointer& pointer() { return chase.Engine().GetPointer(); }
  float RunnerX() { return runner().GetTransform().LocalPosition().x; }

  ChaseWorld chase;
};

struct GestureCase {
  const char* name;
  float moveDy;     // pixels the held pointer moves before the release; 0: no move
  float releaseDy;  // pixels of the release above the press
  bool jumps;
  int laneChange;
};

class EscapeGesture : public EscapeTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(EscapeGesture, TapsJumpAndVerticalDragsChangeLaneBeforeTheRelease) {
  const GestureCase& c = GetParam();
  const int lane = runner().roadNum();
  const engine::Vec2 start{640.0f, 300.0f};
  pointer().Press(start);
  chase.Frames(1);
  EXPECT_EQ(runner().roadNum(), lane) << "the press frame never swipes";
  if (c.moveDy != 0.0f) {
    pointer().Move({start.x, start.y + c.moveDy});
    chase.Frames(1);
    EXPECT_EQ(runner().roadNum(), lane + c.laneChange) << "the lane changes while held";
  }
  pointer().Release({start.x, start.y + c.releaseDy});
  chase.Frames(1);
  EXPECT_EQ(runner().state() == Player::States::jump, c.jumps);
  EXPECT_EQ(runner().IsJumping(), c.jumps);
  EXPECT_EQ(runner().roadNum(), lane + c.laneChange);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, EscapeGesture,
    ::testing::Values(GestureCase{"ReleaseEightAboveJumps", 0.0f, 8.0f, true, 0},
                      GestureCase{"ReleaseEightBelowJumps", 0.0f, -8.0f, true, 0},
                      GestureCase{"ReleaseFifteenAboveDoesNothing", 0.0f, 15.0f, false, 0},
                      GestureCase{"DragTwentyFiveUpChangesLane", 25.0f, 25.0f, false, 1},
                      GestureCase{"DragTwentyFiveDownChangesLane", -25.0f, -25.0f, false, -1},
                      GestureCase{"HorizontalDragIsATap", 0.0f, 0.0f, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EscapeTest, LanesClampAtTheEdgesAndGlideToTheirHeight) {
  for (int i = 0; i < 3; ++i) {
    pointer().Press({640.0f, 300.0f});
    chase.Frames(1);
    pointer().Move({640.0f, 330.0f});
    chase.Frames(1);
    pointer().Release({640.0f, 330.0f});
    chase.Frames(1);
  }
  EXPECT_EQ(runner().roadNum(), 2);
  auto* renderer = runner().Object().GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(renderer->sortingOrder, Player::ORDERS[2]);
  chase.Frames(60);
  EXPECT_NEAR(runner().GetTransform().LocalPosition().y, runner().RoadYList()[2], 1e-3f);
}

TEST_F(EscapeTest, InputIsReadWhileThePauseHoldsTheLevel) {
  game::Game& g = chase.GameController();
  g.SetIsPause(true);
  const float y = runner().GetTransform().LocalPosition().y;
  pointer().Press({640.0f, 300.0f});
  chase.Frames(1);
  pointer().Move({640.0f, 330.0f});
  chase.Frames(1);
  EXPECT_EQ(runner().roadNum(), 2) << "a swipe during the pause changes lane";
  pointer().Release({640.0f, 330.0f});
  chase.Frames(1);
  pointer().Press({640.0f, 300.0f});
  chase.Frames(1);
  pointer().Release({640.0f, 300.0f});
  chase.Frames(5);
  EXPECT_EQ(runner().state(), Player::States::jump) << "the tap jumps on release";
  EXPECT_FLOAT_EQ(runner().GetTransform().LocalPosition().y, y) << "nothing moves while paused";
}

TEST_F(EscapeTest, AJumpLandsOnItsLaneAfterAboutOneSecond) {
  const float laneY = runner().RoadYList()[1];
  pointer().Press({640.0f, 300.0f});
  chase.Frames(1);
  pointer().Release({640.0f, 300.0f});
  chase.Frames(1);
  ASSERT_EQ(runner().state(), Player::States::jump);
  float peak = laneY;
  int frames = 0;
  while (runner().state() == Player::States::jump && frames < 120) {
    chase.Frames(1);
    ++frames;
    peak = std::max(peak, runner().GetTransform().LocalPosition().y);
  }
  EXPECT_NEAR(frames, 60, 3);
  EXPECT_NEAR(peak - laneY, 1.5f, 0.06f);
  EXPECT_FLOAT_EQ(runner().GetTransform().LocalPosition().y, laneY);
}

TEST_F(EscapeTest, ATapWhileGlidingUpIntoANewLaneIsAWholeJump) {
  // The lane change, then a tap two frames later, while the runner is still below its new lane.
  pointer().Press({640.0f, 300.0f});
  chase.Frames(1);
  pointer().Move({640.0f, 330.0f});
  chase.Frames(1);
  pointer().Release({640.0f, 330.0f});
  chase.Frames(1);
  ASSERT_EQ(runner().roadNum(), 2);
  const float laneY = runner().RoadYList()[2];
  pointer().Press({640.0f, 300.0f});
  chase.Frames(1);
  pointer().Release({640.0f, 300.0f});
  chase.Frames(1);
  ASSERT_EQ(runner().state(), Player::States::jump);
  ASSERT_LT(runner().GetTransform().LocalPosition().y, laneY) << "no longer below the new lane";
  float peak = runner().GetTransform().LocalPosition().y;
  int frames = 0;
  while (runner().state() == Player::States::jump && frames < 120) {
    chase.Frames(1);
    ++frames;
    peak = std::max(peak, runner().GetTransform().LocalPosition().y);
  }
  EXPECT_GT(frames, 30) << "the jump was cut short";
  EXPECT_GT(peak, laneY + 0.2f);
  EXPECT_EQ(runner().state(), Player::States::run);
  EXPECT_FLOAT_EQ(runner().GetTransform().LocalPosition().y, laneY) << "it lands on the new lane";
}

// Puts the centre type of the first obstacle, which blocks every lane, on the runner.
void BlockTheRunner(Level1& level, float atX) {
  game::RunObstacle& obstacle = *level.obstacle()->obstacles().front();
  obstacle.SetType(game::RunObstacle::Types::center);
  const engine::Vec3 p = obstacle.GetTransform().Position();
  obstacle.GetTransform().SetPosition({atX, p.y, p.z});
}

TEST_F(EscapeTest, AFallStopsTheStreetAndLetsTheBossGainHalfASecondOfHisSpeed) {
  BlockTheRunner(level(), RunnerX() + 0.3f);
  ASSERT_TRUE(chase.FramesUntil([&] { return runner().state() == Player::States::fall; }, 10));
  EXPECT_TRUE(level().isStand);
  const float bossStart = boss().GetTransform().LocalPosition().x;
  const float obstacleX = level().obstacle()->obstacles().front()->GetTransform().Position().x;
  const float score = chase.GameController().levelScore;
  ASSERT_TRUE(chase.FramesUntil([&] { return runner().state() == Player::States::run; }, 45));
  EXPECT_FALSE(level().isStand);
  const float gained = boss().GetTransform().LocalPosition().x - bossStart;
  EXPECT_NEAR(gained, 0.5f * level().manSpeed, level().manSpeed * 2.0f / 60.0f);
  EXPECT_NEAR(level().obstacle()->obstacles().front()->GetTransform().Position().x, obstacleX,
              5.0f * 1.0f / 60.0f + 1e-4f)
      << "the street stands still while the runner is down";
  EXPECT_NEAR(chase.GameController().levelScore, score, 0.11f);
}

TEST_F(EscapeTest, TheViewShapeScalesTheBossSpeed) {
  const engine::ViewEdges view = engine::Camera::Main(chase.Engine())->Edges();
  EXPECT_NEAR(level().manSpeed, 1.2f * std::fabs(view.left / view.top), 1e-4f);
  EXPECT_NEAR(level().manSpeed, 1.2f * 16.0f / 9.0f, 1e-3f);
}

TEST_F(EscapeTest, TheBossCatchesOnlyARunningRunnerAndItFliesOffToEndThePlay) {
  pointer().Press({640.0f, 300.0f});
  chase.Frames(1);
  pointer().Release({640.0f, 300.0f});
  chase.Frames(1);
  ASSERT_TRUE(runner().IsJumping());
  const engine::Vec3 b = boss().GetTransform().LocalPosition();
  boss().GetTransform().SetLocalPosition({RunnerX() - 1.5f, b.y, b.z});

  Player::States before = runner().state();
  int frames = 0;
  while (!level().isGameOver() && frames < 120) {
    before = runner().state();
    chase.Frames(1);
    ++frames;
  }
  ASSERT_TRUE(level().isGameOver());
  EXPECT_EQ(before, Player::States::run) << "caught while not running";
  EXPECT_GT(frames, 50) << "caught during the jump";
  EXPECT_EQ(runner().state(), Player::States::hurt);
  EXPECT_EQ(boss().state(), Man::States::attack);

  // The runner flies up and to the right; the play ends once its picture has left the view.
  const engine::ViewEdges view = engine::Camera::Main(chase.Engine())->Edges();
  engine::Ref<Player> flying = &runner();
  engine::Rect last = flying->Object().GetComponent<engine::SpriteRenderer>()->Bounds();
  game::Game& g = chase.GameController();
  frames = 0;
  while (flying && frames < 120) {
    EXPECT_FALSE(g.isLeveEnd) << "the play ended while the runner was in view";
    last = flying->Object().GetComponent<engine::SpriteRenderer>()->Bounds();
    chase.Frames(1);
    ++frames;
  }
  ASSERT_FALSE(flying) << "the runner never left";
  EXPECT_TRUE(last.x <= view.right && last.y <= view.top);
  EXPECT_TRUE(g.isLeveEnd);
  EXPECT_TRUE(g.IsPause());

  // The boss ends his attack angry and stays so; a second later the failed screen shows.
  game::UILevelFailed* failed = level().m_levelFailedUI.Get();
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(chase.FramesUntil([&] { return failed->Object().ActiveInHierarchy(); }, 70));
  EXPECT_NE(boss().state(), Man::States::run);
}

TEST_F(EscapeTest, TheAttackThatCatchesEndsAngry) {
  level().m_player->SetState(Player::States::run);
  const engine::Vec3 b = boss().GetTransform().LocalPosition();
  boss().GetTransform().SetLocalPosition({RunnerX() - 1.0f, b.y, b.z});
  ASSERT_TRUE(chase.FramesUntil([&] { return level().isGameOver(); }, 5));
  // Hold the fly-off back so the level stays unpaused while the attack plays out.
  runner().GetTransform().SetLocalPosition({-100.0f, -100.0f, 0.0f});
  ASSERT_TRUE(chase.FramesUntil([&] { return boss().state() == Man::States::standAnger; }, 30));
  chase.Frames(30);
  EXPECT_EQ(boss().state(), Man::States::standAnger);
}

TEST_F(EscapeTest, AtMostOneObstacleIsRecycledPerFrame) {
  auto live = [&] {
    std::set<const game::RunObstacle*> all;
    for (const auto& o : level().obstacle()->obstacles())
      all.insert(o.Get());
    return all;
  };
  for (int call = 0; call < 4; ++call) {
    const auto before = live();
    const float lastX = level().obstacle()->obstacles().back()->GetTransform().Position().x;
    level().obstacle()->Move(-60.0f * 1000.0f);
    const auto after = live();
    std::vector<const game::RunObstacle*> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(gone));
    EXPECT_EQ(gone.size(), 1u) << "call " << call;
    EXPECT_EQ(after.size(), before.size());
    const float newX = level().obstacle()->obstacles().back()->GetTransform().Position().x;
    EXPECT_GE(newX - (lastX - 1000.0f), 15.0f - 1e-3f);
    EXPECT_LE(newX - (lastX - 1000.0f), 35.0f + 1e-3f);
    chase.Frames(1);
  }
}

TEST_F(EscapeTest, TheBossSmashesMiddleLanePartsAndTheirCopiesFlyOff) {
  game::RunObstacle& obstacle = *level().obstacle()->obstacles().front();
  obstacle.SetType(game::RunObstacle::Types::center);
  engine::SceneObject* part =
      obstacle.m_jumpObstacles[static_cast<std::size_t>(obstacle.Num())].Get();
  ASSERT_NE(part, nullptr);
  ASSERT_TRUE(part->ActiveSelf());
  const engine::Vec3 p = obstacle.GetTransform().Position();
  obstacle.GetTransform().SetPosition({boss().GetTransform().Position().x + 0.3f, p.y, p.z});
  ASSERT_TRUE(chase.FramesUntil([&] { return !part->ActiveSelf(); }, 10));
  EXPECT_EQ(boss().state(), Man::States::attack);
  engine::SceneObject* flying = level().Object().FindDescendant("Fly");
  ASSERT_NE(flying, nullptr);
  engine::Ref<engine::SceneObject> copy = flying;
  EXPECT_TRUE(chase.FramesUntil([&] { return !copy; }, 60)) << "the copy never left the view";
  EXPECT_TRUE(chase.FramesUntil([&] { return boss().state() == Man::States::run; }, 30));
}

}  // namespace
}  // namespace gametest
