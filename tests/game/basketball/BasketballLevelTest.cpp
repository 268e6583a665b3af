#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../support/EffectLog.h"
#include "../support/TestWorld.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneObject.h"
#include "engine/io/SettingsStore.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/fake/FakeGameServices.h"
#include "game/basketball/Basketball.h"
#include "game/basketball/Level2.h"
#include "game/basketball/Level2Player.h"
#include "game/boot/GameScenes.h"
#include "game/screens/UILevelFailed.h"
#include "game/screens/UITips.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/GameSettings.h"

namespace gametest {
namespace {

using game::Basketball;
using game::Level2;
using game::Level2Player;
using State = game::Level2Player::States;
using engine::Vec2;

// A frame of 1/64 s: every time the level counts is then exact in binary, so "exactly two seconds"
// is a whole number of frames.
constexpr double DT = 1.0 / 64.0;
constexpr int FRAMES_PER_SECOND = 64;
const Vec2 SCREEN_CENTRE{640.0f, 360.0f};

// The real start-up scene and the real basketball scene, loaded the way the title screen does it,
// with a signed-in game-services fake to see the posted scores.
class BasketballLevel : public ::testing::Test {
 public:
  void SetUp() override {
    auto& fake = world.Engine().AddAs<engine::GameServices>(
        std::make_unique<engine::FakeGameServices>(world.Engine()));
    fake.signedIn = true;
    services = &fake;
    game::RegisterGameScenes(world.Engine().Scenes().Registry());
    world.Engine().Scenes().LoadSceneNow("Boot");
    world.Frames(2, DT);
  }

  // Loads game 2 and runs until its tips panel holds it paused at the first tip.
  void StartLevel() {
    Game().gameLevel = Level2::GAME_INDEX;
    Game().CreateLevel();
    for (int i = 0; i < 600 && !(Game().level2 && Game().IsPause()); ++i)
      world.Frames(1, DT);
    ASSERT_TRUE(Game().level2) << "the basketball scene did not load";
    world.Frames(1, DT);
    ASSERT_TRUE(Game().IsPause()) << "the level should open paused under its tip";
  }
  // The press that dismisses the tip; it is released in the next frame.
  void DismissTip() {
    Pointer().Press(SCREEN_CENTRE);
    world.Frames(1, DT);
    Pointer().Release(SCREEN_CENTRE);
    world.Frames(1, DT);
    ASSERT_FALSE(Game().IsPause());
  }
  // A press, then a held move of `dx` pixels in the next frame.
  void Swipe(float dx) {
    const Vec2 from{500.0f, 300.0f};
    Pointer().Press(from);
    world.Frames(1, DT);
    Pointer().Move({from.x + dx, from.y});
    world.Frames(1, DT);
  }
  void Release() {
    Pointer().Release(Pointer().Position());
    world.Frames(1, DT);
  }

  // A ball of the scene's template flying straight from `from` to `to` (world units) over 2.5 s.
  Basketball& ThrowStraight(Vec2 from, Vec2 to) {
    engine::SceneObject& object =
        engine::SceneObject::Clone(Level().m_basketballTemplate->Object(), &Level().Object(),
                                   {from.x, from.y, 0.0f}, {0.0f, 0.0f, 0.0f});
    object.SetActive(true);
    auto* ball = object.GetComponent<Basketball>();
    ball->start = from;
    ball->end = to;
    ball->center = (from + to) * 0.5f;
    ball->dirX = to.x < from.x ? -1 : 1;
    return *ball;
  }

  // Every thrown ball now in the scene (the template excluded).
  std::vector<Basketball*> Balls() {
    std::vector<Basketball*> balls;
    for (engine::SceneObject* child : Level().Object().Children()) {
      auto* ball = child->GetComponent<Basketball>();
      if (ball && ball != Level().m_basketballTemplate.Get() && !child->IsDestroyPending())
        balls.push_back(ball);
    }
    return balls;
  }
  // Counts balls not seen before; call once a frame.
  int NewBalls() {
    int fresh = 0;
    for (Basketball* ball : Balls()) {
      bool known = false;
      for (const auto& ref : seen)
        known = known || ref.Get() == ball;
      if (!known) {
        seen.emplace_back(ball);
        ++fresh;
      }
    }
    return fresh;
  }
  // Runs frames until a new ball is thrown; the number of frames run, or -1 after `limit`.
  int FramesUntilThrow(int limit) {
    NewBalls();
    for (int i = 1; i <= limit; ++i) {
      world.Frames(1, DT);
      if (NewBalls() > 0)
        return i;
    }
    return -1;
  }

  // The body's height, well inside the player's areas.
  float BodyY() { return PlayerObject().GetTransform().Position().y - 0.9f; }
  float PlayerX() { return PlayerObject().GetTransform().Position().x; }

  game::Game& Game() { return *game::App::instance()->game(); }
  Level2& Level() { return *Game().level2; }
  Level2Player& Player() { return *Level().m_player; }
  engine::SceneObject& PlayerObject() { return Player().Object(); }
  engine::Pointer& Pointer() { return world.Engine().GetPointer(); }
  engine::SettingsStore& Store() { return *world.Engine().Find<engine::SettingsStore>(); }

  // Frames with the sounds noted after each one.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Frames(1, DT);
      effects.Poll();
    }
  }

  TestWorld world;
  engine::FakeGameServices* services = nullptr;
  std::vector<engine::Ref<Basketball>> seen;
  EffectLog effects{world.Engine()};
};

struct SwipeCase {
  const char* name;
  float dx;
  State state;
  int facing;
};

class BasketballSwipe : public BasketballLevel, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(BasketballSwipe, StrikesOnlyPastTwentyPixels) {
  StartLevel();
  DismissTip();
  Swipe(GetParam().dx);
  EXPECT_EQ(Player().state(), GetParam().state);
  EXPECT_EQ(Player().scaleX(), GetParam().facing);
  // A swipe uses up its press; a move that is no swipe leaves it held.
  EXPECT_EQ(Level().mouseDown(), GetParam().state == State::stand0);
}

INSTANTIATE_TEST_SUITE_P(Moves, BasketballSwipe,
                         ::testing::Values(SwipeCase{"TwentyRight", 20.0f, State::stand0, 1},
                                           SwipeCase{"TwentyOneRight", 21.0f, State::attack, 1},
                                           SwipeCase{"TwentyLeft", -20.0f, State::stand0, 1},
                                           SwipeCase{"TwentyOneLeft", -21.0f, State::attack, -1}),
                         [](const auto& info) { return info.param.name; });

class BasketballBusySwipe : public BasketballLevel, public ::testing::WithParamInterface<State> {};

TEST_P(BasketballBusySwipe, IsUsedUpAndNeedsAFreshPress) {
  StartLevel();
  DismissTip();
  Player().SetState(GetParam());
  Swipe(-60.0f);
  EXPECT_FALSE(Level().mouseDown()) << "the swipe must be used up";
  EXPECT_EQ(Player().state(), GetParam()) << "a busy character ignores the swipe";
  EXPECT_EQ(Player().scaleX(), 1) << "an ignored swipe must not turn the character";

  // Standing again, moving further on the same press does nothing...
  Player().SetState(State::stand0);
  Pointer().Move({300.0f, 300.0f});
  world.Frames(1, DT);
  EXPECT_EQ(Player().state(), State::stand0);
  // ...a new press does.
  Release();
  Swipe(-60.0f);
  EXPECT_EQ(Player().state(), State::attack);
  EXPECT_EQ(Player().scaleX(), -1);
}

INSTANTIATE_TEST_SUITE_P(States, BasketballBusySwipe,
                         ::testing::Values(State::attack, State::hurt0, State::dance),
                         [](const auto& info) { return Level2Player::StateName(info.param); });

TEST_F(BasketballLevel, FirstBallComesOneSecondOfUnpausedTimeAfterTheTip) {
  StartLevel();
  // Paused under the tip, no time counts.
  world.Frames(3 * FRAMES_PER_SECOND, DT);
  EXPECT_TRUE(Balls().empty());
  Pointer().Press(SCREEN_CENTRE);
  // The dismissing press's own frame is still paused when the level's timer would run.
  world.Frames(1, DT);
  EXPECT_EQ(FramesUntilThrow(2 * FRAMES_PER_SECOND), FRAMES_PER_SECOND);
}

TEST_F(BasketballLevel, NextBallComesExactlyTwoSecondsAfterAHit) {
  StartLevel();
  DismissTip();
  const float y = BodyY();
  Basketball& ball = ThrowStraight({PlayerX() + 4.0f, y}, {PlayerX() - 4.0f, y});
  NewBalls();
  // Strike toward the ball as it nears.
  for (int i = 0; i < FRAMES_PER_SECOND && ball.GetTransform().Position().x > PlayerX() + 2.0f; ++i)
    world.Frames(1, DT);
  Pointer().Press({500.0f, 300.0f});
  world.Frames(1, DT);
  Pointer().Move({560.0f, 300.0f});
  int hitFrame = -1;
  for (int i = 0; i < FRAMES_PER_SECOND && hitFrame < 0; ++i) {
    world.Frames(1, DT);
    if (Game().levelScore > 0.0f)
      hitFrame = i;
  }
  ASSERT_GE(hitFrame, 0) << "the strike missed the ball";
  EXPECT_TRUE(ball.hitFly);
  EXPECT_EQ(Level().hitNum, 1);
  EXPECT_FALSE(ball.Object().GetComponent<engine::CircleCollider2D>()->IsEnabled());
  // The hit's frame counts toward the two seconds: a throw 2 s after it, not at the first
  // throw's 1 s.
  EXPECT_EQ(FramesUntilThrow(3 * FRAMES_PER_SECOND), 2 * FRAMES_PER_SECOND - 1);
}

TEST_F(BasketballLevel, ThirdHitSwitchesTheModeTwoSecondsLaterAndThrowsTwoSecondsAfterThat) {
  EXPECT_TRUE(Store().SetInt(Level2::BACK_TIP_KEY, 1));  // the back-mode tip was seen already
  StartLevel();
  DismissTip();
  Level().hitNum = 2;
  const float y = BodyY();
  ThrowStraight({PlayerX() - 2.2f, y}, {PlayerX() + 4.0f, y});
  Pointer().Press({500.0f, 300.0f});
  world.Frames(1, DT);
  Pointer().Move({440.0f, 300.0f});
  for (int i = 0; i < FRAMES_PER_SECOND && Game().levelScore == 0.0f; ++i)
    world.Frames(1, DT);
  ASSERT_EQ(Game().levelScore, 1.0f);
  ASSERT_EQ(Level().hitNum, 3);
  NewBalls();

  // 2 s from the hit's frame: the switch, and no ball.
  for (int i = 1; i < 2 * FRAMES_PER_SECOND - 1; ++i) {
    world.Frames(1, DT);
    ASSERT_EQ(Level().type, Level2::Types::front) << "switched early, frame " << i;
  }
  world.Frames(1, DT);
  EXPECT_EQ(Level().type, Level2::Types::back);
  EXPECT_EQ(Player().state(), State::dance);
  EXPECT_EQ(Level().hitNum, 0);
  EXPECT_EQ(NewBalls(), 0);
  // The dance leads into the back pose with the arm out.
  world.Frames(FRAMES_PER_SECOND, DT);
  EXPECT_EQ(Player().state(), State::stand1);
  EXPECT_TRUE(Player().m_hand->ActiveSelf());
  EXPECT_FALSE(Game().IsPause()) << "no tip a second time";
  // The next ball 2 s after the switch.
  EXPECT_EQ(FramesUntilThrow(2 * FRAMES_PER_SECOND), FRAMES_PER_SECOND);
}

TEST_F(BasketballLevel, BackModeTipShowsOncePerDevice) {
  EXPECT_EQ(Store().GetInt(Level2::BACK_TIP_KEY, 0), 0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "first switch on the device" : "a later attempt");
    StartLevel();
    DismissTip();
    Level().hitNum = Level2::HITS_PER_MODE;
    Level().time = 0.0f;
    world.Frames(1, DT);
    ASSERT_EQ(Level().type, Level2::Types::back);
    EXPECT_EQ(Store().GetInt(Level2::BACK_TIP_KEY, 0), 1);
    world.Frames(FRAMES_PER_SECOND - 2, DT);
    EXPECT_FALSE(Level().m_tipsUI->Object().ActiveSelf()) << "the tip waits a second";
    world.Frames(3, DT);
    if (attempt == 0) {
      EXPECT_TRUE(Level().m_tipsUI->Object().ActiveSelf());
      EXPECT_EQ(Level().m_tipsUI->ShownTip(), 3) << "the back-mode tip";
      EXPECT_TRUE(Game().IsPause());
    } else {
      EXPECT_FALSE(Level().m_tipsUI->Object().ActiveSelf());
      EXPECT_FALSE(Game().IsPause());
    }
  }
}

struct StrikeCase {
  const char* name;
  int facing;
  float fromSide;  // where the ball comes from, relative to the character
  bool hit;
};

class BasketballStrike : public BasketballLevel,
                         public ::testing::WithParamInterface<StrikeCase> {};

// Paused under the tip the character holds its pose, while balls and contacts still run.
TEST_P(BasketballStrike, HitsInFrontAndHurtsFromBehind) {
  StartLevel();
  Player().SetScaleX(GetParam().facing);
  Player().SetState(State::attack);
  const float y = BodyY();
  Basketball& ball = ThrowStraight({PlayerX() + 4.0f * GetParam().fromSide, y}, {PlayerX(), y});
  for (int i = 0; i < 3 * FRAMES_PER_SECOND && !ball.hitFly && Player().life() == 3; ++i)
    world.Frames(1, DT);
  EXPECT_FALSE(ball.Object().GetComponent<engine::CircleCollider2D>()->IsEnabled());
  if (GetParam().hit) {
    EXPECT_TRUE(ball.hitFly);
    EXPECT_EQ(ball.dirX, GetParam().facing) << "swatted away to the front";
    EXPECT_EQ(Game().levelScore, 1.0f);
    EXPECT_EQ(Player().life(), 3);
  } else {
    EXPECT_FALSE(ball.hitFly);
    EXPECT_EQ(Game().levelScore, 0.0f);
    EXPECT_EQ(Player().life(), 2);
    EXPECT_EQ(Player().state(), State::hurt0);
    EXPECT_EQ(Player().scaleX(), GetParam().fromSide > 0 ? 1 : -1) << "turns to the ball";
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, BasketballStrike,
                         ::testing::Values(StrikeCase{"FacingRightBallFromRight", 1, 1.0f, true},
                                           StrikeCase{"FacingRightBallFromLeft", 1, -1.0f, false},
                                           StrikeCase{"FacingLeftBallFromLeft", -1, -1.0f, true},
                                           StrikeCase{"FacingLeftBallFromRight", -1, 1.0f, false}),
                         [](const auto& info) { return info.param.name; });

struct PalmCase {
  const char* name;
  float offset;  // the ball's line beside the palm, toward the facing side when positive
  bool hit;
};

class BasketballPalm : public BasketballLevel, public ::testing::WithParamInterface<PalmCase> {};

TEST_P(BasketballPalm, BatsBallsInFrontAndLetsThoseBehindPass) {
  StartLevel();
  Player().SetState(State::stand1);
  Player().RotationHand(Player().m_hand->GetTransform().Position().xy() + Vec2{1.0f, 0.0f});
  const Vec2 palm = Player().m_palm->GetTransform().Position().xy();
  // Down onto the palm from above, clear of the body's area.
  const Vec2 from{palm.x + GetParam().offset, palm.y + 3.0f};
  const Vec2 to{palm.x + GetParam().offset, palm.y - 3.0f};
  Basketball& ball = ThrowStraight(from, to);
  for (int i = 0; i < 3 * FRAMES_PER_SECOND && !ball.hitFly && ball.step < 0.75f; ++i)
    world.Frames(1, DT);
  EXPECT_FALSE(ball.Object().GetComponent<engine::CircleCollider2D>()->IsEnabled())
      << "the ball met the palm";
  EXPECT_EQ(Player().life(), 3);
  if (GetParam().hit) {
    EXPECT_TRUE(ball.hitFly);
    EXPECT_EQ(Game().levelScore, 1.0f);
  } else {
    EXPECT_FALSE(ball.hitFly);
    EXPECT_EQ(Game().levelScore, 0.0f);
    // It flies on along its line through everything.
    world.Frames(FRAMES_PER_SECOND / 4, DT);
    EXPECT_NEAR(ball.GetTransform().Position().x, from.x, 1e-4f);
    EXPECT_EQ(Player().life(), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, BasketballPalm,
                         ::testing::Values(PalmCase{"InFront", 0.2f, true},
                                           PalmCase{"Behind", -0.2f, false}),
                         [](const auto& info) { return info.param.name; });

struct FlightCase {
  float score;
  float seconds;
};

class BasketballFlight : public BasketballLevel,
                         public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BasketballFlight, ReachesItsTargetInTime) {
  StartLevel();
  DismissTip();
  Game().levelScore = GetParam().score;
  ASSERT_GT(FramesUntilThrow(2 * FRAMES_PER_SECOND), 0);
  Basketball& ball = *Balls().back();
  const Vec2 target{PlayerX(), PlayerObject().GetTransform().Position().y - 0.8f};
  EXPECT_EQ(ball.end, target) << "front-mode throws aim 0.8 below the character";
  int frames = 1;
  while (frames < 5 * FRAMES_PER_SECOND &&
         Vec2::Distance(ball.GetTransform().Position().xy(), target) > 0.02f) {
    world.Frames(1, DT);
    ++frames;
  }
  EXPECT_NEAR(frames * DT, GetParam().seconds, 1.5 * DT) << "score " << GetParam().score;
}

INSTANTIATE_TEST_SUITE_P(Scores, BasketballFlight,
                         ::testing::Values(FlightCase{0.0f, 2.5f}, FlightCase{3.0f, 2.5f},
                                           FlightCase{4.0f, 2.0f}, FlightCase{24.0f, 1.0f},
                                           FlightCase{60.0f, 1.0f}),
                         [](const auto& info) {
                           return "Score" + std::to_string(static_cast<int>(info.param.score));
                         });

struct FailCase {
  const char* name;
  int storedBest;
  float score;
  int shownBest;
  bool posted;
};

class BasketballFailure : public BasketballLevel, public ::testing::WithParamInterface<FailCase> {};

TEST_P(BasketballFailure, ThirdLifeLostShowsTheBestASecondLater) {
  StartLevel();
  EXPECT_TRUE(Store().SetInt("score2", GetParam().storedBest));
  DismissTip();
  // Nobody swats: every thrown ball hurts until the lives are gone.
  for (int i = 0; i < 40 * FRAMES_PER_SECOND && Player().life() > 0; ++i) {
    if (Player().life() == 1)
      Game().levelScore = GetParam().score;
    world.Frames(1, DT);
  }
  ASSERT_EQ(Player().life(), 0);
  EXPECT_TRUE(Game().isLeveEnd);
  EXPECT_TRUE(Game().IsPause());
  const auto* failed = Level().m_levelFailedUI.Get();
  world.Frames(FRAMES_PER_SECOND - 2, DT);
  EXPECT_FALSE(failed->Object().ActiveSelf());
  EXPECT_EQ(Store().GetInt("score2", -1), GetParam().shownBest)
      << "the best is kept at the failure, not only when the screen shows";
  world.Frames(3, DT);
  EXPECT_TRUE(failed->Object().ActiveSelf());
  EXPECT_EQ(failed->score, GetParam().shownBest);
  EXPECT_EQ(Store().GetInt("score2", -1), GetParam().shownBest);
  const auto reports = services->Calls().Find("gameServices", "ReportScore");
  if (GetParam().posted) {
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].args, (std::vector<std::string>{std::to_string(GetParam().shownBest),
                                                         game::GameSettings::BALL_ID}));
  } else {
    EXPECT_TRUE(reports.empty());
  }
  EXPECT_TRUE(Player().state() == State::hurt0 || Player().state() == State::hurt1)
      << "the character stays hurt";
}

INSTANTIATE_TEST_SUITE_P(Bests, BasketballFailure,
                         ::testing::Values(FailCase{"NewBestTruncated", 2, 4.75f, 4, true},
                                           FailCase{"EqualKeepsTheStored", 4, 4.0f, 4, false},
                                           FailCase{"LowerKeepsTheStored", 9, 3.0f, 9, false}),
                         [](const auto& info) { return info.param.name; });

// Each event of the court with the sound a player hears for it, once, at full volume.
struct CourtSoundCase {
  const char* name;
  void (*act)(BasketballLevel&);
  game::AudioManager::ListedSound sound;
  int plays;
};

// A ball from `fromSide` onto the striking character facing right, under the opening tip (the
// pose holds while balls and contacts run).
void BallOntoTheStrike(BasketballLevel& t, float fromSide) {
  t.Player().SetScaleX(1);
  t.Player().SetState(State::attack);
  const float y = t.BodyY();
  Basketball& ball = t.ThrowStraight({t.PlayerX() + 4.0f * fromSide, y}, {t.PlayerX(), y});
  for (int i = 0; i < 3 * FRAMES_PER_SECOND && !ball.hitFly && t.Player().life() == 3; ++i)
    t.Run(1);
  t.Run(FRAMES_PER_SECOND);
}

class CourtSound : public BasketballLevel, public ::testing::WithParamInterface<CourtSoundCase> {};

TEST_P(CourtSound, EachEventPlaysItsSoundOnce) {
  const CourtSoundCase& c = GetParam();
  StartLevel();
  effects.Clear();
  c.act(*this);
  effects.ExpectPlayed(c.sound, c.plays);
}

using game::AudioClipList;
INSTANTIATE_TEST_SUITE_P(
    Events, CourtSound,
    ::testing::Values(
        CourtSoundCase{"TheSwingWhooshes",
                       [](BasketballLevel& t) {
                         t.DismissTip();
                         t.Swipe(60.0f);
                         t.Run(1);
                       },
                       &AudioClipList::flySound, 1},
        CourtSoundCase{"ASwingWhileStrikingIsSilent",
                       [](BasketballLevel& t) {
                         t.Player().SetState(State::attack);
                         t.Swipe(60.0f);
                         t.Run(1);
                       },
                       &AudioClipList::flySound, 0},
        CourtSoundCase{"AHitStrikes", [](BasketballLevel& t) { BallOntoTheStrike(t, 1.0f); },
                       &AudioClipList::attackSound, 1},
        CourtSoundCase{"AHitIsNoHurt", [](BasketballLevel& t) { BallOntoTheStrike(t, 1.0f); },
                       &AudioClipList::manHurtSound, 0},
        CourtSoundCase{"ABallFromBehindHurtsOnce",
                       [](BasketballLevel& t) { BallOntoTheStrike(t, -1.0f); },
                       &AudioClipList::manHurtSound, 1},
        CourtSoundCase{"AHurtIsNoStrike", [](BasketballLevel& t) { BallOntoTheStrike(t, -1.0f); },
                       &AudioClipList::attackSound, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// While the character dances or is hurt, a ball passes through it: no life lost, no point, and
// it flies on.
class BasketballUntouchable : public BasketballLevel,
                              public ::testing::WithParamInterface<State> {};

TEST_P(BasketballUntouchable, BallsPassHarmlessly) {
  StartLevel();  // paused under the tip: the state holds while the ball flies
  Player().SetState(GetParam());
  // An overlap can still be reported from the step before the state changed: with every area
  // left on, only the state guards the character.
  for (auto* area : {&Player().attackCollider, &Player().stand0Collider, &Player().stand1Collider})
    (*area)->SetActive(true);
  const float y = BodyY();
  Basketball& ball = ThrowStraight({PlayerX() + 4.0f, y}, {PlayerX() - 4.0f, y});
  for (int i = 0; i < 3 * FRAMES_PER_SECOND && ball.step < 0.8f; ++i)
    world.Frames(1, DT);
  EXPECT_EQ(Player().life(), 3);
  EXPECT_FALSE(ball.hitFly);
  EXPECT_EQ(Game().levelScore, 0.0f);
  EXPECT_EQ(Player().state(), GetParam());
  EXPECT_LT(ball.GetTransform().Position().x, PlayerX() - 1.0f) << "it flies on through";
}

INSTANTIATE_TEST_SUITE_P(States, BasketballUntouchable,
                         ::testing::Values(State::dance, State::hurt0, State::hurt1),
                         [](const auto& info) { return Level2Player::StateName(info.param); });

TEST_F(BasketballLevel, ThreeHitsInBackModeSwitchBackToFrontTwoSecondsLater) {
  EXPECT_TRUE(Store().SetInt(Level2::BACK_TIP_KEY, 1));
  StartLevel();
  DismissTip();
  Level().type = Level2::Types::back;
  Player().SetState(State::stand1);
  Level().hitNum = Level2::HITS_PER_MODE;
  Level().time = 0.0f;
  NewBalls();
  world.Frames(1, DT);
  EXPECT_EQ(Level().type, Level2::Types::front);
  EXPECT_EQ(Player().state(), State::stand0);
  EXPECT_FALSE(Player().m_hand->ActiveSelf()) << "the arm is put away";
  EXPECT_EQ(Level().hitNum, 0);
  EXPECT_EQ(NewBalls(), 0);
  EXPECT_EQ(FramesUntilThrow(3 * FRAMES_PER_SECOND), 2 * FRAMES_PER_SECOND);
}

// A missed ball is removed once it is more than 5 units past a side or below y = -5.
struct OffScreenCase {
  const char* name;
  Vec2 from;  // relative to the view's lower right corner (x) and y = 0
  Vec2 to;
  Vec2 limit;  // the line it must cross: x beyond the left/right margin, or y below -5
};

class BasketballOffScreen : public BasketballLevel,
                            public ::testing::WithParamInterface<OffScreenCase> {};

TEST_P(BasketballOffScreen, MissedBallsAreDestroyedPastTheMargin) {
  const OffScreenCase& c = GetParam();
  StartLevel();
  const engine::ViewEdges view = engine::Camera::Main(world.Engine())->Edges();
  auto place = [&](Vec2 p) {
    const float x = p.x > 50.0f    ? view.right + (p.x - 100.0f)
                    : p.x < -50.0f ? view.left + (p.x + 100.0f)
                                   : p.x;
    return Vec2{x, p.y};
  };
  const Vec2 from = place(c.from);
  const Vec2 to = place(c.to);
  Basketball& ball = ThrowStraight(from, to);
  engine::Ref<engine::SceneObject> object = &ball.Object();
  // The ball is moved and judged in its own frame, so it is never seen alive past the line, and
  // the last place it was seen lies within one frame's travel before the line.
  const float line = c.limit.y != 0.0f  ? -5.0f
                     : c.limit.x > 0.0f ? view.right + 5.0f
                                        : view.left - 5.0f;
  const float travel = Vec2::Distance(from, to) * Basketball::DEFAULT_SPEED * 100.0f * DT;
  float last = 0.0f;
  for (int i = 0; i < 4 * FRAMES_PER_SECOND && object; ++i) {
    const Vec2 p = object->GetTransform().Position().xy();
    last = c.limit.y != 0.0f ? p.y : p.x;
    ASSERT_LE((last - line) * (c.limit.x + c.limit.y), 0.0f) << "alive past the margin";
    world.Frames(1, DT);
  }
  EXPECT_FALSE(object) << "a missed ball stayed";
  EXPECT_LE(std::fabs(last - line), travel + 1e-3f) << "removed before the margin";
}

// x values above 50 are taken from the right edge (x - 100), below -50 from the left (x + 100).
INSTANTIATE_TEST_SUITE_P(
    Edges, BasketballOffScreen,
    ::testing::Values(OffScreenCase{"PastTheRight", {100.0f, 3.0f}, {108.0f, 3.0f}, {1.0f, 0.0f}},
                      OffScreenCase{"PastTheLeft", {-100.0f, 3.0f}, {-108.0f, 3.0f}, {-1.0f, 0.0f}},
                      OffScreenCase{
                          "BelowTheBottom", {100.0f, -3.0f}, {100.0f, -9.0f}, {0.0f, -1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unpaused (not held by the tip's pause), a strike lasts four steps of the character's
// 10-per-second clock: the struck first frame is held for the step the jump to it skips, then
// frames 2 and 3, and at the fourth step the character stands again. A step gathers 0.1 s in whole
// frames of 1/64 s, the excess dropped: 7 frames each.
TEST_F(BasketballLevel, AStrikeLastsFourClockStepsOfItsCharacter) {
  StartLevel();
  DismissTip();
  ASSERT_EQ(Player().fps(), 10);
  Swipe(60.0f);
  ASSERT_EQ(Player().state(), State::attack);
  int frames = 1;  // the swipe's frame counts toward the first step
  while (Player().state() == State::attack && frames < FRAMES_PER_SECOND) {
    EXPECT_TRUE(Player().attackCollider->ActiveSelf())
        << "the striking area is off, frame " << frames;
    world.Frames(1, DT);
    ++frames;
  }
  EXPECT_EQ(Player().state(), State::stand0);
  EXPECT_EQ(frames, 4 * 7);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

struct AimCase {
  const char* name;
  float degrees;     // the finger's direction from the shoulder, counter-clockwise from the right
  int facing;        // the side the character turns to
  float armDegrees;  // where the arm then points, the same way
};

class BasketballAim : public BasketballLevel, public ::testing::WithParamInterface<AimCase> {};

// The finger held in back mode: the character turns to its side and the arm, its picture and the
// palm's collider all point at it (up to the arm's 50-degree limit), whichever way it faces.
TEST_P(BasketballAim, TheArmPointsAtTheFingerOnBothSides) {
  StartLevel();
  DismissTip();
  Level().type = Level2::Types::back;
  Player().SetState(State::stand1);
  // Measured from where the shoulder is once turned: it moves to the other side with the facing.
  Player().SetScaleX(GetParam().facing);
  engine::SceneObject& hand = *Player().m_hand;
  const float radians = GetParam().degrees * 3.14159265f / 180.0f;
  const Vec2 shoulder = hand.GetTransform().Position().xy();
  const Vec2 finger = shoulder + Vec2{std::cos(radians), std::sin(radians)} * 2.5f;
  const engine::Camera* camera = engine::Camera::Main(world.Engine());
  ASSERT_NE(camera, nullptr);
  Pointer().Press(camera->WorldToScreen(engine::Vec3(finger, 0.0f)));
  world.Frames(2, DT);

  EXPECT_EQ(Player().scaleX(), GetParam().facing);
  const float want = GetParam().armDegrees * 3.14159265f / 180.0f;
  const Vec2 aim{std::cos(want), std::sin(want)};
  const Vec2 from = hand.GetTransform().Position().xy();
  const Vec2 palm = Player().m_palm->GetTransform().Position().xy();
  const Vec2 arm = (palm - from) / (palm - from).Length();
  EXPECT_NEAR(arm.x, aim.x, 1e-3f);
  EXPECT_NEAR(arm.y, aim.y, 1e-3f);

  // The picture: the arm sheet reaches along its x axis, drawn mirrored or not.
  const engine::QuadShape shape = hand.GetComponent<engine::SpriteRenderer>()->WorldShape();
  const float drawn = shape.rotationDegrees * 3.14159265f / 180.0f;
  const float reach = shape.flipX ? -1.0f : 1.0f;
  EXPECT_NEAR(reach * std::cos(drawn), aim.x, 1e-3f);
  EXPECT_NEAR(reach * std::sin(drawn), aim.y, 1e-3f);

  // The palm's collider is where the palm is drawn.
  auto* physics = world.Engine().Find<engine::Physics2DWorld>();
  ASSERT_NE(physics, nullptr);
  bool found = false;
  for (engine::Collider2D* c : physics->OverlapPoint(palm))
    found = found || &c->Object() == Player().m_palm.Get();
  EXPECT_TRUE(found) << "no palm collider at the drawn palm";
  Pointer().Release(Pointer().Position());
}

INSTANTIATE_TEST_SUITE_P(Fingers, BasketballAim,
                         ::testing::Values(AimCase{"UpRight", 30.0f, 1, 30.0f},
                                           AimCase{"UpLeft", 150.0f, -1, 150.0f},
                                           AimCase{"DownRight", -60.0f, 1, -60.0f},
                                           AimCase{"DownLeft", -120.0f, -1, -120.0f},
                                           AimCase{"HighRightIsCapped", 80.0f, 1, 50.0f},
                                           AimCase{"HighLeftIsCapped", 100.0f, -1, 130.0f}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gametest
