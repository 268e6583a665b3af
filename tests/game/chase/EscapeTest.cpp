#include <gtest/gtest.h>

#include <set>

#include "../support/EffectLog.h"
#include "ChaseWorld.h"
#include "engine/core/Pointer.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdk/SdkCallLog.h"
#include "game/audio/AudioManager.h"
#include "game/chase/HouseManager.h"
#include "game/chase/Level1.h"
#include "game/chase/Man.h"
#include "game/chase/Player.h"
#include "game/chase/RunObstacle.h"
#include "game/chase/RunObstacleManager.h"
#include "game/screens/UILevelFailed.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/SceneLoader.h"

namespace gametest {
namespace {

using game::Level1;
using game::Man;
using game::Player;

class EscapeTest : public ::testing::Test {
 public:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so the accessors below are not used
    // on a level that did not load.
    ASSERT_TRUE(chase.StartGame(1)) << "the escape level did not start";
    // The press that closed the tips panel was a tap: the runner jumped. Let it land, and move the
    // obstacles far ahead so that nothing knocks it down unasked.
    ASSERT_TRUE(chase.FramesUntil([&] { return runner().state() == Player::States::run; }, 120));
    for (const auto& o : level().obstacle()->obstacles()) {
      const engine::Vec3 p = o->GetTransform().Position();
      // All obstacles move by the same amount, so their order and gaps stay as they were. At the
      // starting rate of 5 units a second, 400 units keep the road clear for about 80 seconds.
      o->GetTransform().SetPosition({p.x + 400.0f, p.y, p.z});
    }
    chase.Frames(10);
  }

  Level1& level() { return *chase.GameController().level1; }
  Player& runner() { return *level().m_player; }
  Man& boss() { return *level().m_man; }
  engine::Pointer& pointer() { return chase.Engine().GetPointer(); }
  float RunnerX() { return runner().GetTransform().LocalPosition().x; }

  // A run of `score` metres over a stored best of `best`, with the boss put right behind the
  // runner so the next frames catch it; the calls to the services so far are forgotten.
  void BringTheBossOntoARunOf(float score, int best) {
    game::Game& g = chase.GameController();
    EXPECT_TRUE(g.SetScore(1, best));
    chase.Services().Calls().Clear();
    g.levelScore = score;
    const engine::Vec3 b = boss().GetTransform().LocalPosition();
    boss().GetTransform().SetLocalPosition({RunnerX() - 1.0f, b.y, b.z});
  }

  // Frames with the sounds noted after each one.
  void Run(int frames) {
    // Polling once per frame is what lets the log tell one play from a sound started again on
    // every frame, so tests that count sounds must advance through here and not through
    // chase.Frames.
    for (int i = 0; i < frames; ++i) {
      chase.Frames(1);
      effects.Poll();
    }
  }
  template <typename Pred>
  bool RunUntil(Pred done, int limit) {
    // The condition is checked after each frame and not before the first, so one that already
    // holds still costs one frame.
    for (int i = 0; i < limit; ++i) {
      Run(1);
      if (done())
        return true;
    }
    return false;
  }
  void Tap() {
    // Press and release each get a frame of their own, so the level sees the pointer held and then
    // let go at the same point.
    pointer().Press({640.0f, 300.0f});
    Run(1);
    pointer().Release({640.0f, 300.0f});
    Run(1);
  }
  // A drag of 25 pixels up (+1) or down (-1), then the release.
  void Swipe(int direction) {
    pointer().Press({640.0f, 300.0f});
    Run(1);
    pointer().Move({640.0f, 300.0f + 25.0f * static_cast<float>(direction)});
    Run(1);
    // Releasing where the pointer already is adds no movement, so the lane change can only come
    // from the held drag.
    pointer().Release(pointer().Position());
    Run(1);
  }
  // One part of the first obstacle, shown and laid with its trigger over the runner's wherever the
  // runner is now; the rest of the obstacle stays far ahead.
  engine::SceneObject& PartOnRunner(engine::SceneObject& part) {
    part.SetActive(true);
    const engine::Vec2 runnerFeet =
        runner().Object().GetComponent<engine::BoxCollider2D>()->Offset();
    const engine::Vec2 partFeet = part.GetComponent<engine::BoxCollider2D>()->Offset();
    const engine::Vec3 at = runner().GetTransform().Position();
    // Each trigger sits at its object's position plus its offset, so the difference of the offsets
    // makes the two coincide. With the runner at x 2, its offset 0.1 and the part's offset 0.3,
    // the part goes to 1.8, and both triggers are centred on 2.1.
    part.GetTransform().SetPosition(
        {at.x + runnerFeet.x - partFeet.x, at.y + runnerFeet.y - partFeet.y, at.z});
    return part;
  }
  game::RunObstacle& First() { return *level().obstacle()->obstacles().front(); }

  // Must stay above effects, which is built from this world's engine: members are constructed in
  // declaration order and destroyed in reverse.
  ChaseWorld chase;
  EffectLog effects{chase.Engine()};
};

struct GestureCase {
  const char* name;
  float moveDx;     // pixels the held pointer moves sideways before the release
  float moveDy;     // pixels the held pointer moves up before the release; both 0: no move
  float releaseDy;  // pixels of the release above the press
  bool jumps;
  // Added to the starting lane, which is the middle one, 1, so a change of +1 or -1 is not
  // clamped.
  int laneChange;
};

class EscapeGesture : public EscapeTest, public ::testing::WithParamInterface<GestureCase> {};

// Checks the gesture at three moments: the press, the optional held move and the release. For
// DragTwentyFiveUpChangesLane the pointer goes from y 300 to 325, the lane turns from 1 to 2 while
// still held, and the release at 325 adds neither a jump nor a second lane change.
TEST_P(EscapeGesture, TapsJumpAndVerticalDragsChangeLaneBeforeTheRelease) {
  const GestureCase& c = GetParam();
  const int lane = runner().roadNum();
  const engine::Vec2 start{640.0f, 300.0f};
  pointer().Press(start);
  chase.Frames(1);
  EXPECT_EQ(runner().roadNum(), lane) << "the press frame never swipes";
  if (c.moveDx != 0.0f || c.moveDy != 0.0f) {
    pointer().Move({start.x + c.moveDx, start.y + c.moveDy});
    chase.Frames(1);
    EXPECT_EQ(runner().roadNum(), lane + c.laneChange) << "the lane changes while held";
  }
  // The release height comes from its own field, so a case can let go away from the press without
  // any held move. ReleaseFifteenAboveDoesNothing goes straight from 300 to 315 and expects no
  // jump and no lane change.
  pointer().Release({start.x + c.moveDx, start.y + c.releaseDy});
  chase.Frames(1);
  EXPECT_EQ(runner().state() == Player::States::jump, c.jumps);
  EXPECT_EQ(runner().IsJumping(), c.jumps);
  EXPECT_EQ(runner().roadNum(), lane + c.laneChange);
}

// Releases 8 pixels off still count as taps while 15 pixels do not, so the tap limit lies between
// them. The sideways cases show that only vertical distance matters: 120 pixels across is still a
// tap, even with 5 pixels of rise.
INSTANTIATE_TEST_SUITE_P(
    Gestures, EscapeGesture,
    ::testing::Values(GestureCase{"ReleaseEightAboveJumps", 0.0f, 0.0f, 8.0f, true, 0},
                      GestureCase{"ReleaseEightBelowJumps", 0.0f, 0.0f, -8.0f, true, 0},
                      GestureCase{"ReleaseFifteenAboveDoesNothing", 0.0f, 0.0f, 15.0f, false, 0},
                      GestureCase{"DragTwentyFiveUpChangesLane", 0.0f, 25.0f, 25.0f, false, 1},
                      GestureCase{"DragTwentyFiveDownChangesLane", 0.0f, -25.0f, -25.0f, false, -1},
                      GestureCase{"HorizontalDragIsATap", 120.0f, 0.0f, 0.0f, true, 0},
                      GestureCase{"HorizontalDragLeftIsATap", -120.0f, 5.0f, 5.0f, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EscapeTest, LanesClampAtTheEdgesAndGlideToTheirHeight) {
  // The runner starts in lane 1, so the first swipe reaches lane 2 and the next two have to be
  // clamped there.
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
  // Checked before the glide has been given time to finish: the drawing order belongs to the new
  // lane at once, while the height follows over the next frames.
  EXPECT_EQ(renderer->sortingOrder, Player::ORDERS[2]);
  chase.Frames(60);
  EXPECT_NEAR(runner().GetTransform().LocalPosition().y, runner().RoadYList()[2], 1e-3f);
}

TEST_F(EscapeTest, InputIsReadWhileThePauseHoldsTheLevel) {
  game::Game& g = chase.GameController();
  g.SetIsPause(true);
  // Taken before the swipe, so the final comparison covers the glide to the new lane as well as
  // the rise of the jump.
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
  // Several frames, so that any movement leaking through the pause would add up and show.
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
  // The cap of 120 frames, twice the expected length, ends the loop if the runner never lands; the
  // frame count check then fails.
  while (runner().state() == Player::States::jump && frames < 120) {
    chase.Frames(1);
    ++frames;
    peak = std::max(peak, runner().GetTransform().LocalPosition().y);
  }
  EXPECT_NEAR(frames, 60, 3);
  EXPECT_NEAR(peak - laneY, 1.5f, 0.06f);
  // An exact comparison, unlike the peak: landing has to put the runner on the lane height itself
  // and not merely near it, or small errors would pile up from jump to jump.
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
  // Guards the setup. If the glide had already finished, the jump would start from the lane height
  // and the test would prove nothing about a start from below it.
  ASSERT_LT(runner().GetTransform().LocalPosition().y, laneY) << "no longer below the new lane";
  float peak = runner().GetTransform().LocalPosition().y;
  int frames = 0;
  while (runner().state() == Player::States::jump && frames < 120) {
    chase.Frames(1);
    ++frames;
    peak = std::max(peak, runner().GetTransform().LocalPosition().y);
  }
  // A landing check that only asks whether the runner is below its lane would end this jump at
  // once, since it begins there. A normal jump takes about 60 frames, so more than 30 shows that
  // it really rose and fell.
  EXPECT_GT(frames, 30) << "the jump was cut short";
  EXPECT_GT(peak, laneY + 0.2f);
  EXPECT_EQ(runner().state(), Player::States::run);
  EXPECT_FLOAT_EQ(runner().GetTransform().LocalPosition().y, laneY) << "it lands on the new lane";
}

// Puts the centre type of the first obstacle, which blocks every lane, on the runner.
void BlockTheRunner(Level1& level, float atX) {
  // Takes the first obstacle from far ahead and changes only its x, keeping its height and depth.
  // Callers pass a point 0.3 in front of the runner, which the street covers in about four frames
  // at 5 units a second, well inside their limit of 10.
  game::RunObstacle& obstacle = *level.obstacle()->obstacles().front();
  obstacle.SetType(game::RunObstacle::Types::center);
  const engine::Vec3 p = obstacle.GetTransform().Position();
  obstacle.GetTransform().SetPosition({atX, p.y, p.z});
}

TEST_F(EscapeTest, AFallStopsTheStreetAndLetsTheBossGainHalfASecondOfHisSpeed) {
  BlockTheRunner(level(), RunnerX() + 0.3f);
  ASSERT_TRUE(chase.FramesUntil([&] { return runner().state() == Player::States::fall; }, 10));
  EXPECT_TRUE(level().isStand);
  // These values are read after the fall has begun, so the comparisons below cover only the time
  // the runner is down.
  const float bossStart = boss().GetTransform().LocalPosition().x;
  const float obstacleX = level().obstacle()->obstacles().front()->GetTransform().Position().x;
  const float score = chase.GameController().levelScore;
  ASSERT_TRUE(chase.FramesUntil([&] { return runner().state() == Player::States::run; }, 45));
  EXPECT_FALSE(level().isStand);
  const float gained = boss().GetTransform().LocalPosition().x - bossStart;
  // Half a second at the boss's speed, give or take two frames of his movement. With a speed of
  // about 2.13 that is 1.07, plus or minus 0.07.
  EXPECT_NEAR(gained, 0.5f * level().manSpeed, level().manSpeed * 2.0f / 60.0f);
  // Allows one frame of scrolling, 5/60 or about 0.083, for the frame in which the runner gets up
  // and the street starts again.
  EXPECT_NEAR(level().obstacle()->obstacles().front()->GetTransform().Position().x, obstacleX,
              5.0f * 1.0f / 60.0f + 1e-4f)
      << "the street stands still while the runner is down";
  // One score step of 0.1 may fall on the edge of the measured time; a second one would fail.
  EXPECT_NEAR(chase.GameController().levelScore, score, 0.11f);
}

TEST_F(EscapeTest, TheViewShapeScalesTheBossSpeed) {
  const engine::ViewEdges view = engine::Camera::Main(chase.Engine())->Edges();
  // The first check follows whatever shape the camera has, and the second pins the test view to
  // 16:9, where the speed is 1.2 x 16 / 9, about 2.133. The absolute value drops the sign of the
  // edges.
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
  // Puts the boss close enough to catch the runner while it is still in the air, so a catch that
  // ignored the jump would come well before frame 50.
  boss().GetTransform().SetLocalPosition({RunnerX() - 1.5f, b.y, b.z});

  Player::States before = runner().state();
  int frames = 0;
  while (!level().isGameOver() && frames < 120) {
    // Keeps the state from just before each frame, because the catch itself turns the runner to
    // hurt and the state that allowed it could not be read afterwards.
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
  // The runner's object is destroyed when it leaves the view. The Ref then tests false, which ends
  // the loop below, where a plain reference would be left dangling.
  engine::Ref<Player> flying = &runner();
  engine::Rect last = flying->Object().GetComponent<engine::SpriteRenderer>()->Bounds();
  game::Game& g = chase.GameController();
  frames = 0;
  while (flying && frames < 120) {
    EXPECT_FALSE(g.isLeveEnd) << "the play ended while the runner was in view";
    // Read before the frame runs, since the renderer is gone once the runner is. The value left
    // after the loop is therefore the last picture before removal, which must still have reached
    // into the view.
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
  // One second is 60 frames; the other 10 are slack.
  EXPECT_TRUE(chase.FramesUntil([&] { return failed->Object().ActiveInHierarchy(); }, 70));
  EXPECT_NE(boss().state(), Man::States::run);
}

TEST_F(EscapeTest, TheAttackThatCatchesEndsAngry) {
  level().m_player->SetState(Player::States::run);
  const engine::Vec3 b = boss().GetTransform().LocalPosition();
  // Close enough for the catch to come within the 5 frames allowed below.
  boss().GetTransform().SetLocalPosition({RunnerX() - 1.0f, b.y, b.z});
  ASSERT_TRUE(chase.FramesUntil([&] { return level().isGameOver(); }, 5));
  // Hold the fly-off back so the level stays unpaused while the attack plays out.
  runner().GetTransform().SetLocalPosition({-100.0f, -100.0f, 0.0f});
  ASSERT_TRUE(chase.FramesUntil([&] { return boss().state() == Man::States::standAnger; }, 30));
  // Half a second more, to show that the angry stance lasts and does not fall back to running.
  chase.Frames(30);
  EXPECT_EQ(boss().state(), Man::States::standAnger);
}

// The play is lost at the catch, so the best is kept there: a player who goes home during the
// fly-off keeps it, and the end of a fly-off that does come keeps and posts it only once.
TEST_F(EscapeTest, ANewBestIsKeptAtTheCatchEvenWhenThePlayerGoesHomeDuringTheFlyOff) {
  game::Game& g = chase.GameController();
  BringTheBossOntoARunOf(7.6f, 2);
  ASSERT_TRUE(chase.FramesUntil([&] { return level().isGameOver(); }, 5));
  const float score = g.levelScore;
  EXPECT_EQ(g.GetScore(1), static_cast<int>(score)) << "not kept at the catch";
  chase.Frames(3);
  ASSERT_FALSE(g.isLeveEnd) << "the fly-off is still under way";
  game::App::instance()->sceneLoader()->Load("UI");
  chase.Frames(10);
  EXPECT_FALSE(chase.GameController().level1) << "the escape scene is still loaded";
  EXPECT_EQ(g.GetScore(1), static_cast<int>(score));
  const auto reports = chase.Services().Calls().Find("gameServices", "ReportScore");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].args, (std::vector<std::string>{std::to_string(static_cast<int>(score)),
                                                       "CgkIbossdash1esc00"}));
}

TEST_F(EscapeTest, AFlyOffThatEndsKeepsAndPostsTheBestOnce) {
  game::Game& g = chase.GameController();
  BringTheBossOntoARunOf(7.6f, 2);
  game::UILevelFailed* failed = level().m_levelFailedUI.Get();
  ASSERT_NE(failed, nullptr);
  ASSERT_TRUE(chase.FramesUntil([&] { return failed->Object().ActiveInHierarchy(); }, 200));
  EXPECT_EQ(g.GetScore(1), 7);
  EXPECT_EQ(failed->score, 7);
  EXPECT_EQ(chase.Services().Calls().Find("gameServices", "ReportScore").size(), 1u);
}

// A press and its release between the same two frames (a quick click, a touchpad tap) is a tap:
// the runner jumps, and no press is left behind for a later plain move to turn into a swipe.
TEST_F(EscapeTest, AQuickClickJumpsAndLeavesNoPressBehind) {
  pointer().Press({640.0f, 300.0f});
  pointer().Release({640.0f, 300.0f});
  chase.Frames(2);
  EXPECT_EQ(runner().state(), Player::States::jump);
  EXPECT_FALSE(level().mouseDown());
  ASSERT_TRUE(chase.FramesUntil([&] { return runner().state() == Player::States::run; }, 120));
  const int lane = runner().roadNum();
  pointer().Move({640.0f, 360.0f});
  chase.Frames(2);
  EXPECT_EQ(runner().roadNum(), lane) << "a move with no button held changed lane";
}

TEST_F(EscapeTest, AtMostOneObstacleIsRecycledPerFrame) {
  // Collects the identity of the obstacles, not their positions, so a replaced one shows up as a
  // missing pointer. The set also keeps them sorted, as set_difference requires.
  auto live = [&] {
    std::set<const game::RunObstacle*> all;
    for (const auto& o : level().obstacle()->obstacles())
      all.insert(o.Get());
    return all;
  };
  for (int call = 0; call < 4; ++call) {
    const auto before = live();
    const float lastX = level().obstacle()->obstacles().back()->GetTransform().Position().x;
    // Move takes a speed per second and applies one frame of it, so 60 x 1000 shifts every
    // obstacle by 1000 units at once. All of them are then far behind the view, yet each call may
    // replace just one.
    level().obstacle()->Move(-60.0f * 1000.0f);
    const auto after = live();
    std::vector<const game::RunObstacle*> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(gone));
    EXPECT_EQ(gone.size(), 1u) << "call " << call;
    EXPECT_EQ(after.size(), before.size());
    const float newX = level().obstacle()->obstacles().back()->GetTransform().Position().x;
    // The former last obstacle now stands at lastX - 1000, and the new one has to follow it at a
    // gap of 15 to 35 units.
    EXPECT_GE(newX - (lastX - 1000.0f), 15.0f - 1e-3f);
    EXPECT_LE(newX - (lastX - 1000.0f), 35.0f + 1e-3f);
    chase.Frames(1);
  }
}

TEST_F(EscapeTest, TheBossSmashesMiddleLanePartsAndTheirCopiesFlyOff) {
  game::RunObstacle& obstacle = *level().obstacle()->obstacles().front();
  obstacle.SetType(game::RunObstacle::Types::center);
  // Num() is the index of the variant that SetType chose to show, so this is the one visible part
  // among the jump obstacles.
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
  // The copy destroys itself after leaving the view; the Ref turns false then, which the raw
  // pointer could not show.
  engine::Ref<engine::SceneObject> copy = flying;
  EXPECT_TRUE(chase.FramesUntil([&] { return !copy; }, 60)) << "the copy never left the view";
  // A smash ends with the boss running again, unlike the attack that catches the runner, which
  // ends in the angry stance.
  EXPECT_TRUE(chase.FramesUntil([&] { return boss().state() == Man::States::run; }, 30));
}

// Each event of the escape with the sound a player hears for it, how often and how loud.
struct EscapeSoundCase {
  const char* name;
  // A plain function pointer, so both free functions and lambdas without captures fit; everything
  // an event needs has to come through the fixture argument.
  void (*act)(EscapeTest&);
  game::AudioManager::ListedSound sound;
  // 0 means that the sound must not be heard at all.
  int plays;
  float volume;
};

// A smashable centre part, variant `variant`, put where the boss runs into it.
void SmashAtTheBoss(EscapeTest& t, int variant) {
  game::RunObstacle& obstacle = t.First();
  obstacle.SetType(game::RunObstacle::Types::center);
  // SetType picks a variant itself, so the wanted one is shown afterwards; in the other order the
  // choice would be lost.
  game::RunObstacle::SetGoActive(obstacle.m_jumpObstacles, variant);
  const engine::Vec3 p = obstacle.GetTransform().Position();
  obstacle.GetTransform().SetPosition({t.boss().GetTransform().Position().x + 0.3f, p.y, p.z});
  ASSERT_TRUE(t.RunUntil([&] { return t.boss().state() == Man::States::attack; }, 10));
  // Runs on after the hit so that a sound repeated during the attack would be counted too.
  t.Run(30);
}

void Catch(EscapeTest& t) {
  // Sets the boss 1 unit behind the runner, which is running by now, so the catch comes within a
  // few frames.
  const engine::Vec3 b = t.boss().GetTransform().LocalPosition();
  t.boss().GetTransform().SetLocalPosition({t.RunnerX() - 1.0f, b.y, b.z});
  ASSERT_TRUE(t.RunUntil([&] { return t.level().isGameOver(); }, 5));
  t.Run(30);  // the runner flies off hurt for all these frames
}

class EscapeSound : public EscapeTest, public ::testing::WithParamInterface<EscapeSoundCase> {};

TEST_P(EscapeSound, EachEventPlaysItsSoundOnceAtItsVolume) {
  const EscapeSoundCase& c = GetParam();
  // Starts the count at the event itself, leaving out anything from the start of the level, where
  // the closing tap made the runner jump.
  effects.Clear();
  c.act(*this);
  effects.ExpectPlayed(c.sound, c.plays, c.volume);
}

using game::AudioClipList;
INSTANTIATE_TEST_SUITE_P(
    Events, EscapeSound,
    ::testing::Values(
        EscapeSoundCase{"TapJumps", [](EscapeTest& t) { t.Tap(); }, &AudioClipList::jumpSound, 1,
                        1.0f},
        EscapeSoundCase{"ASwipeIsSilent", [](EscapeTest& t) { t.Swipe(1); },
                        &AudioClipList::jumpSound, 0, 1.0f},
        EscapeSoundCase{"AFallHurtsOnceNotEveryFrameDown",
                        [](EscapeTest& t) {
                          // Follows the fall from the hit until the runner is up again and 5
                          // frames beyond, so a hurt sound started on every frame down would give
                          // far more than one play.
                          BlockTheRunner(t.level(), t.RunnerX() + 0.3f);
                          ASSERT_TRUE(t.RunUntil(
                              [&] { return t.runner().state() == Player::States::fall; }, 10));
                          ASSERT_TRUE(t.RunUntil(
                              [&] { return t.runner().state() == Player::States::run; }, 45));
                          t.Run(5);
                        },
                        &AudioClipList::manHurtSound, 1, 1.0f},
        EscapeSoundCase{"TheCatchHurtsOnceNotEveryFrameOfTheFlyOff", Catch,
                        &AudioClipList::manHurtSound, 1, 1.0f},
        EscapeSoundCase{"TheCatchStrikes", Catch, &AudioClipList::attackSound, 1, 1.0f},
        EscapeSoundCase{"ASmashStrikes", [](EscapeTest& t) { SmashAtTheBoss(t, 0); },
                        &AudioClipList::attackSound, 1, 1.0f},
        EscapeSoundCase{"ASmashedConeIsNoDog", [](EscapeTest& t) { SmashAtTheBoss(t, 0); },
                        &AudioClipList::dogHurtSound, 0, 0.6f},
        EscapeSoundCase{"TheSmashedDogYelpsAtSixTenths",
                        [](EscapeTest& t) { SmashAtTheBoss(t, 2); }, &AudioClipList::dogHurtSound,
                        1, 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EscapeTest, TheStreetScrollsLeftAtFiveTimesTheRateAndTheScoreGrowsByTheRatePerSecond) {
  level().speedRate = 1.5f;  // not 1, so a lost factor shows
  // Restarts the five-second wait for the next speed-up, so the rate stays at 1.5 for the two
  // seconds measured here.
  level().changeSpeedTime = 0.0f;
  auto& houses = *level().Object().GetComponent<game::HouseManager>();
  // The same two objects are followed for all 120 frames, in which they move 15 units. They come
  // from the end of their lists, away from the front where recycling takes place.
  engine::Ref<engine::SceneObject> house = houses.m_houses.back();
  engine::Ref<game::RunObstacle> obstacle = level().obstacle()->obstacles().back();
  const float score = chase.GameController().levelScore;
  // 5 units a second at rate 1.5 is 7.5, or 0.125 to the left in each frame.
  const float step = -5.0f * 1.5f / 60.0f;
  for (int frame = 0; frame < 120; ++frame) {
    const float houseX = house->GetTransform().LocalPosition().x;
    const float obstacleX = obstacle->GetTransform().Position().x;
    chase.Frames(1);
    ASSERT_NEAR(house->GetTransform().LocalPosition().x - houseX, step, 1e-4f) << frame;
    ASSERT_NEAR(obstacle->GetTransform().Position().x - obstacleX, step, 1e-4f) << frame;
  }
  // A step of 0.1 x rate every 0.1 s, the excess dropped: 17 to 20 steps in two seconds.
  const float gained = chase.GameController().levelScore - score;
  // A step of 0.1 second takes 6 frames, or 7 when rounding leaves the sum just short. Over 120
  // frames that gives 20 steps at most and 17 at least, each worth 0.15: a gain between 2.55 and
  // 3.0.
  EXPECT_GE(gained, 17 * 0.15f - 1e-3f);
  EXPECT_LE(gained, 20 * 0.15f + 1e-3f);
}

TEST_F(EscapeTest, TheStreetSpeedsUpEveryFiveSecondsOfRunningAndAFallDelaysTheStep) {
  // Counts frames until the rate changes. The exact comparison is fine because the value stays
  // untouched between steps; if no step comes, 600 is returned and the range checks fail.
  auto framesToStep = [&] {
    const float rate = level().speedRate;
    int frames = 0;
    while (level().speedRate == rate && frames < 600) {
      chase.Frames(1);
      ++frames;
    }
    return frames;
  };
  const int runnerFps = runner().fps();
  const int bossFps = boss().fps();
  // The level has already been running during the setup, so the timer is cleared to measure a
  // whole interval.
  level().changeSpeedTime = 0.0f;
  const int running = framesToStep();
  // Five seconds are 300 frames, with one more allowed for rounding in the summed frame times.
  EXPECT_GE(running, 300);
  EXPECT_LE(running, 301);
  EXPECT_NEAR(level().speedRate, 1.1f, 1e-5f);
  EXPECT_EQ(runner().fps(), runnerFps + 1);
  EXPECT_EQ(boss().fps(), bossFps + 1);

  // Half a second down does not count as running.
  level().changeSpeedTime = 0.0f;
  BlockTheRunner(level(), RunnerX() + 0.3f);
  const int withFall = framesToStep();
  EXPECT_EQ(runner().state(), Player::States::run);
  // The half second down adds 30 frames to the count, give or take one. If the timer ran on during
  // the fall, the two counts would be equal.
  EXPECT_GE(withFall, running + 29);
  EXPECT_LE(withFall, running + 31);
  EXPECT_NEAR(level().speedRate, 1.2f, 1e-5f);
}

// What the runner ignores outside `run`: a tap does not jump, a swipe does not change lane.
struct NotRunningCase {
  const char* name;
  Player::States state;
};

class EscapeNotRunning : public EscapeTest, public ::testing::WithParamInterface<NotRunningCase> {};

TEST_P(EscapeNotRunning, IgnoresTapsAndSwipes) {
  const NotRunningCase& c = GetParam();
  if (c.state == Player::States::jump) {
    // The jump is entered by a real tap rather than SetState, so that the vertical speed compared
    // below is that of a jump in progress.
    Tap();
    ASSERT_EQ(runner().state(), Player::States::jump);
  } else {
    runner().SetState(c.state);
  }
  const float speed = runner().SpeedY();
  effects.Clear();
  Tap();
  EXPECT_EQ(runner().state(), c.state);
  EXPECT_EQ(effects.Count(EffectLog::Sounds().jumpSound()), 0);
  if (c.state == Player::States::jump) {
    // Speed falls steadily during a jump, so it must be lower after the two frames of the second
    // tap; a restart would have set it back to its starting value.
    EXPECT_LT(runner().SpeedY(), speed) << "a second tap restarted the jump";
  } else {
    EXPECT_FALSE(runner().IsJumping());
  }
  // One swipe up and two down do not cancel out: had they all been obeyed, the runner would go
  // from lane 1 to 2, back to 1 and end in 0.
  Swipe(1);
  Swipe(-1);
  Swipe(-1);
  EXPECT_EQ(runner().roadNum(), 1);
}

INSTANTIATE_TEST_SUITE_P(States, EscapeNotRunning,
                         ::testing::Values(NotRunningCase{"Jumping", Player::States::jump},
                                           NotRunningCase{"Falling", Player::States::fall},
                                           NotRunningCase{"Hurt", Player::States::hurt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EscapeTest, AFallDuringAJumpComesDownToTheLaneAndStaysDownUntilItGetsUp) {
  const float laneY = runner().RoadYList()[1];
  Tap();
  ASSERT_TRUE(runner().IsJumping());
  // With a jump of about 60 frames and a fall of about 30, hitting at frame 40 leaves some 20
  // frames to the landing and about 10 more on the ground, enough to see that landing does not end
  // the fall.
  Run(40);  // past the top: the landing comes before the half second down is over
  engine::SceneObject& part = *First().m_jumpObstacles.front();
  PartOnRunner(part);
  ASSERT_TRUE(RunUntil([&] { return runner().state() == Player::States::fall; }, 5));
  const float heightAtFall = runner().GetTransform().LocalPosition().y;
  // Makes sure the hit came well above the lane; near the ground the rest of the test would not
  // show a descent.
  EXPECT_GT(heightAtFall, laneY + 0.3f) << "the fall should come in the air";
  ASSERT_TRUE(RunUntil([&] { return !runner().IsJumping(); }, 40)) << "the jump stopped midair";
  EXPECT_FLOAT_EQ(runner().GetTransform().LocalPosition().y, laneY);
  EXPECT_EQ(runner().state(), Player::States::fall) << "the landing ended the fall";
  // A few frames past the landing, in case the fall is ended one frame late.
  Run(3);
  EXPECT_EQ(runner().state(), Player::States::fall);
  EXPECT_TRUE(RunUntil([&] { return runner().state() == Player::States::run; }, 30));
}

TEST_F(EscapeTest, OnlyAPartOfTheRunnersOwnLaneKnocksItDown) {
  ASSERT_EQ(runner().roadNum(), 1);
  First().SetType(game::RunObstacle::Types::center);
  PartOnRunner(*First().m_upObstacle);    // blocks lane 2
  PartOnRunner(*First().m_downObstacle);  // blocks lane 0
  // Gives the overlaps time to be reported, so that still running means they were ignored and not
  // merely unseen.
  Run(5);
  EXPECT_EQ(runner().state(), Player::States::run) << "a part of another lane knocked it down";
  // Changing lane reports what the runner already overlaps, now for the new lane.
  Swipe(-1);
  EXPECT_EQ(runner().roadNum(), 0);
  EXPECT_TRUE(RunUntil([&] { return runner().state() == Player::States::fall; }, 5));
}

TEST_F(EscapeTest, ASwipeBelowLaneZeroReportsTheOverlapsAfresh) {
  Swipe(-1);
  ASSERT_EQ(runner().roadNum(), 0);
  // Lets the glide to lane 0 finish, so the part placed next is lined up with a runner whose
  // height no longer changes.
  Run(30);
  // An overlap that began under another name, so it was not taken as a hit; renamed, only a
  // fresh report can knock the runner down.
  engine::SceneObject& part = PartOnRunner(*First().m_downObstacle);
  const std::string name = part.Name();
  part.SetName("puddle");
  Run(5);
  ASSERT_EQ(runner().state(), Player::States::run);
  part.SetName(name);
  // Shows that the new name alone does not cause a hit while the overlap continues, so the fall
  // checked below can only come from the swipe.
  Run(2);
  ASSERT_EQ(runner().state(), Player::States::run);
  Swipe(-1);
  EXPECT_EQ(runner().roadNum(), 0);
  EXPECT_TRUE(RunUntil([&] { return runner().state() == Player::States::fall; }, 5))
      << "the clamped request did not switch the collider off and on";
}

}  // namespace
}  // namespace gametest
