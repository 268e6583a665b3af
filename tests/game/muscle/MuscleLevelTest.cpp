#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/EffectLog.h"
#include "../support/TestWorld.h"
#include "engine/core/Pointer.h"
#include "engine/core/SceneObject.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/fake/FakeGameServices.h"
#include "game/anim/SpriteClip.h"
#include "game/boot/GameScenes.h"
#include "game/muscle/Dumbbell.h"
#include "game/muscle/Level3.h"
#include "game/muscle/Level3Player.h"
#include "game/screens/UILevelFailed.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/GameSettings.h"
#include "game/shell/SceneLoader.h"

namespace gametest {
namespace {

using game::Level3;
using game::Level3Player;
using State = game::Level3Player::States;

// One fixed physics step per frame, so the arms sink once between two presses.
constexpr double DT = 0.02;
// This is 1 / DT, so the two must change together; the tests use it to turn seconds into frames.
constexpr int FRAMES_PER_SECOND = 50;
const engine::Vec2 SCREEN_CENTRE{640.0f, 360.0f};

// The real start-up scene and the real muscle scene, with a signed-in game-services fake.
class MuscleLevel : public ::testing::Test {
 public:
  void SetUp() override {
    // The engine takes ownership and the fixture keeps a plain pointer for reading the calls
    // later. The fake is added and signed in before the start-up scene loads, so it is in place
    // for everything that scene creates.
    auto& fake = world.Engine().AddAs<engine::GameServices>(
        std::make_unique<engine::FakeGameServices>(world.Engine()));
    fake.signedIn = true;
    services = &fake;
    game::RegisterGameScenes(world.Engine().Scenes().Registry());
    world.Engine().Scenes().LoadSceneNow("Boot");
    world.Frames(2, DT);
    // Game() dereferences App::instance(), so it can't be used until the start-up scene has made
    // the App.
    Game().gameLevel = Level3::GAME_INDEX;
    Game().CreateLevel();
    // The scene loads over several frames, so this waits for both the level and its pause, giving
    // up after 600 frames, or 12 simulated seconds, instead of hanging.
    for (int i = 0; i < 600 && !(Game().level3 && Game().IsPause()); ++i)
      world.Frames(1, DT);
    ASSERT_TRUE(Game().level3) << "the muscle scene did not load";
    world.Frames(1, DT);
    ASSERT_TRUE(Game().IsPause()) << "the level should open paused under its tip";
  }

  // A press: it lifts the arms in its own frame, after that frame's sinking step.
  void Press() {
    Pointer().Press(SCREEN_CENTRE);
    Step(1);
  }
  // Frames of DT, noting the sounds after each when a log is kept.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.Frames(1, DT);
      // Sounds are polled after each single frame. A test that advances with world.Frames bypasses
      // the log, so sound tests must move time through Step, Tap or the helpers built on them.
      if (effects)
        effects->Poll();
    }
  }
  // A press and its release in the next frame.
  void Tap() {
    // A tap spans two frames, so once the level is running the arms take two sinking steps for one
    // lift, the second of them after the lift.
    Press();
    Pointer().Release(SCREEN_CENTRE);
    Step(1);
  }
  // Taps until a repetition counts (at most a few taps).
  void Repetition() {
    // A repetition counts only while a lift is due. Calling this twice in a row fails, because
    // after the first one dirY is 1 and taps add nothing; SinkToLowerMark has to come in between.
    const float before = Player().StandMass();
    for (int i = 0; i < 5 && Player().StandMass() == before; ++i)
      Tap();
    // A fatal assertion in a helper returns from the helper alone, so the calling test carries on
    // after a failure here.
    ASSERT_EQ(Player().StandMass(), before + 1.0f);
    ASSERT_EQ(Game().levelScore, Player().StandMass());
  }
  // Lets the arms sink until they must be lifted again.
  void SinkToLowerMark() {
    // The limit of 20 simulated seconds keeps a direction that never turns from looping forever.
    for (int i = 0; i < 20 * FRAMES_PER_SECOND && Player().dirY == 1; ++i)
      Step(1);
    ASSERT_EQ(Player().dirY, -1);
  }

  int ArrowFrame(std::size_t i) { return Player().m_arrows.at(i)->curFrame(); }
  float DiscScale(const game::Dumbbell& d) {
    return d.m_ironSheets.at(0)->GetTransform().LocalScale().x;
  }

  game::Game& Game() { return *game::App::instance()->game(); }
  // Valid only while the muscle scene is loaded: level3 becomes empty when the scene is left, and
  // Player() goes through this as well.
  Level3& Level() { return *Game().level3; }
  Level3Player& Player() { return *Level().m_player; }
  engine::Pointer& Pointer() { return world.Engine().GetPointer(); }
  engine::SettingsStore& Store() { return *world.Engine().Find<engine::SettingsStore>(); }

  TestWorld world;
  engine::FakeGameServices* services = nullptr;
  // Null unless a test wants sounds recorded. It is declared after world so that it is destroyed
  // first, while the engine it was built with still exists.
  std::unique_ptr<EffectLog> effects;
};

TEST_F(MuscleLevel, ScoreStartsAtTheFirstDumbbellsMassAndEachRepetitionAddsOne) {
  const float startMass = Player().m_standDumbbells.at(0)->mass();
  EXPECT_EQ(Game().levelScore, startMass);
  const float startAngle = Player().HandAngle();
  // Paused under the tip the arms do not sink...
  world.Frames(FRAMES_PER_SECOND, DT);
  EXPECT_EQ(Player().HandAngle(), startAngle);
  // ...and the dismissing press lifts them.
  Tap();
  EXPECT_FALSE(Game().IsPause());
  // The gain must exceed 19 degrees even after the sinking in the tap's own frames.
  EXPECT_LT(Player().HandAngle(), startAngle - 19.0f);

  for (int rep = 1; rep <= 3; ++rep) {
    SCOPED_TRACE("repetition " + std::to_string(rep));
    Repetition();
    EXPECT_EQ(Game().levelScore, startMass + static_cast<float>(rep));
    for (const auto& dumbbell : Player().m_standDumbbells) {
      EXPECT_EQ(dumbbell->mass(), Game().levelScore) << "every held dumbbell grows";
      // The level starts at mass 1, so the first repetition gives 0.3 + 0.03 * 2 = 0.36 and the
      // third, at mass 4, gives 0.42. The muscles follow the same formula and are still far below
      // their full size of 1.
      EXPECT_FLOAT_EQ(DiscScale(*dumbbell), 0.3f + 0.03f * Game().levelScore);
    }
    for (const auto& muscle : Player().m_muscles)
      EXPECT_FLOAT_EQ(muscle->GetTransform().LocalScale().x, 0.3f + 0.03f * Game().levelScore);
    EXPECT_EQ(Player().dirY, 1);
    // The arrows show frame 1 while the arms are due to sink and frame 0 once a lift is due.
    EXPECT_EQ(ArrowFrame(0), 1);
    EXPECT_EQ(ArrowFrame(1), 1);
    // Besides checking the arrows, this makes the next lift due, without which the next repetition
    // would not count.
    SinkToLowerMark();
    EXPECT_EQ(ArrowFrame(0), 0);
    EXPECT_EQ(ArrowFrame(1), 0);
  }
}

// The tip's rhythm, done literally by a player who reads only the arrows: while they point up,
// tap (about eight times a second) until they turn; while they point down, wait; every turn is
// seen a quarter of a second late. That reaches a mass of 10 without the arms falling.
TEST_F(MuscleLevel, FollowingTheTipLiterallyReachesMassTen) {
  constexpr int TAP_EVERY = 6;  // frames of 0.02 s: 8.3 taps a second
  constexpr int REACTION = 12;  // frames: 0.24 s
  Tap();                        // "Tap to start"
  int shown = ArrowFrame(0);
  int shownFor = 0;
  int sinceTap = TAP_EVERY;
  int taps = 0;
  for (int i = 0; i < 120 * FRAMES_PER_SECOND && Player().StandMass() < 10.0f && !Game().isLeveEnd;
       ++i) {
    if (ArrowFrame(0) != shown) {
      shown = ArrowFrame(0);
      shownFor = 0;
    }
    ++shownFor;
    ++sinceTap;
    if (shown == 0 && shownFor > REACTION && sinceTap >= TAP_EVERY) {
      Press();
      Pointer().Release(SCREEN_CENTRE);
      sinceTap = 0;
      ++taps;
    } else {
      Step(1);
    }
  }
  EXPECT_FALSE(Game().isLeveEnd) << "the arms fell at mass " << Player().StandMass();
  EXPECT_GE(Player().StandMass(), 10.0f) << "after " << taps << " taps";
  EXPECT_EQ(Game().levelScore, Player().StandMass());
}

TEST_F(MuscleLevel, OneAngleLowersBothArmsAsMirrorImages) {
  ASSERT_EQ(Player().m_standDumbbells.size(), 2u);
  const float middle = Player().GetTransform().Position().x;
  auto held = [&](std::size_t i) {
    return Player().m_standDumbbells.at(i)->GetTransform().Position().xy();
  };
  Tap();
  // The pointer stays down from here on, yet the arms still sink: a lift comes from the press
  // itself, not from holding.
  Press();  // at the top
  float lastY[2] = {held(0).y, held(1).y};
  // While the arms sink, both dumbbells go down together, mirrored about the body's middle.
  for (int step = 0; step < 6 && Player().state() == State::stand; ++step) {
    // Reaching the top has brought the mass to 2, so the arms sink 0.05 * 2 + 0.2 = 0.3 degrees a
    // step, or 7.5 degrees over these 25 frames, enough for a clear drop in height.
    world.Frames(FRAMES_PER_SECOND / 2, DT);
    SCOPED_TRACE("arm angle " + std::to_string(Player().HandAngle()));
    const engine::Vec2 left = held(0);
    const engine::Vec2 right = held(1);
    // Mirrored arms have horizontal offsets of equal size and opposite sign from the middle.
    EXPECT_NEAR(left.x - middle, -(right.x - middle), 1e-3f);
    EXPECT_NEAR(left.y, right.y, 1e-3f);
    EXPECT_LT(left.y, lastY[0]);
    EXPECT_LT(right.y, lastY[1]);
    lastY[0] = left.y;
    lastY[1] = right.y;
  }
}

TEST_F(MuscleLevel, AnglesClampAtTheTopAndTheBottom) {
  Tap();
  Press();  // more than enough to pass the top
  // Read right after the press, before another sinking step can move the arms off the top.
  EXPECT_FLOAT_EQ(Player().HandAngle(), Level3Player::TOP_ANGLE);
  for (const auto& hand : Player().m_hands)
    EXPECT_FLOAT_EQ(hand->GetTransform().LocalEulerAngles().z, Level3Player::TOP_ANGLE);
  // Left alone the arms sink to the bottom and no further.
  for (int i = 0; i < 30 * FRAMES_PER_SECOND && Player().state() == State::stand; ++i)
    world.Frames(1, DT);
  ASSERT_EQ(Player().state(), State::hurt);
  EXPECT_FLOAT_EQ(Player().HandAngle(), Level3Player::BOTTOM_ANGLE);
}

TEST_F(MuscleLevel, ReachingTheTopWhileDueToSinkCountsNothing) {
  Tap();
  Repetition();
  const float score = Game().levelScore;
  ASSERT_EQ(Player().dirY, 1);
  for (int i = 0; i < 3; ++i)
    Tap();
  // A Press and not a Tap, because the release frame would let the arms sink again and the exact
  // comparison with the top would fail.
  Press();
  EXPECT_FLOAT_EQ(Player().HandAngle(), Level3Player::TOP_ANGLE);
  EXPECT_EQ(Game().levelScore, score);
  EXPECT_EQ(Player().m_standDumbbells.at(0)->mass(), score);
  EXPECT_EQ(Player().dirY, 1);
}

TEST_F(MuscleLevel, TheLowerMarkTurnsTheDirectionAtThirtySeven) {
  Tap();
  Repetition();
  float previous = Player().HandAngle();
  // The second condition ends the loop at the bottom if the direction never turns.
  while (Player().dirY == 1 && previous < Level3Player::BOTTOM_ANGLE) {
    world.Frames(1, DT);
    const float now = Player().HandAngle();
    if (Player().dirY == 1) {
      ASSERT_LT(now, Level3Player::LOWER_MARK) << "still due to sink at " << now;
    } else {
      // The turn must come in the very step that crosses the mark. At mass 2 a step is 0.3
      // degrees, so going from 36.9 to 37.2 has to turn it, with the previous angle below the mark
      // and the new one at or above it.
      EXPECT_GE(now, Level3Player::LOWER_MARK);
      EXPECT_LT(previous, Level3Player::LOWER_MARK) << "the turn came late";
    }
    previous = now;
  }
  EXPECT_EQ(Player().dirY, -1);
  // At mass 2 the 23 degrees from 37 to 60 take about 77 steps, which leaves roughly a second and
  // a half for the next lift.
  EXPECT_EQ(Player().state(), State::stand) << "between 37 and 60 the player may still lift";
}

TEST_F(MuscleLevel, BottomReachedWhileDueToSinkOnlyTurnsAndFailsAtTheNextStep) {
  Tap();
  Repetition();
  ASSERT_EQ(Player().dirY, 1);
  // One turn straight from the top to the bottom, as a very heavy sink would make it.
  Player().RotationHands(Level3Player::BOTTOM_ANGLE);
  EXPECT_FLOAT_EQ(Player().HandAngle(), Level3Player::BOTTOM_ANGLE);
  // Failing needs a lift that is already due when the arms are at the bottom. Here the same turn
  // also passes the lower mark, so it only switches the direction, and the following fixed step
  // finds the lift overdue.
  EXPECT_EQ(Player().dirY, -1);
  EXPECT_EQ(Player().state(), State::stand);
  EXPECT_FALSE(Game().isLeveEnd);
  world.Frames(1, DT);
  EXPECT_EQ(Player().state(), State::hurt);
  EXPECT_TRUE(Game().isLeveEnd);
  EXPECT_TRUE(Game().IsPause());
}

struct FaceCase {
  float massAfter;
  int frame;
};

class MuscleFace : public MuscleLevel, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(MuscleFace, ShowsTheStrainOfTheMassAndHurtAtTheEnd) {
  EXPECT_EQ(Player().m_face->curFrame(), 0) << "the scene's face before any repetition";
  Tap();
  // Heavier dumbbells before the repetition that brings them to the mass under test.
  Player().AddStandDumbbellMass(GetParam().massAfter - 1.0f - Player().StandMass());
  // The mass is 1 at the start, so the row for 12 adds 10 to reach 11 and this repetition makes it
  // 12; the row for 2 adds nothing. The face is therefore checked after a real repetition in every
  // row.
  Repetition();
  ASSERT_EQ(Player().StandMass(), GetParam().massAfter);
  EXPECT_EQ(Player().m_face->curFrame(), GetParam().frame);
  EXPECT_TRUE(Player().m_face->isPaused());

  for (int i = 0; i < 60 * FRAMES_PER_SECOND && Player().state() == State::stand; ++i)
    world.Frames(1, DT);
  ASSERT_EQ(Player().state(), State::hurt);
  EXPECT_EQ(Player().m_face->curFrame(), Level3Player::HURT_FACE);
  for (const auto& hand : Player().m_hands)
    EXPECT_FALSE(hand->ActiveSelf()) << "the arms give way to the fallen dumbbells";
  for (const auto& fallen : Player().m_hurtDumbbells) {
    // The fallen dumbbells are separate objects from the held ones, so they must be switched on
    // and given the mass reached in play.
    EXPECT_TRUE(fallen->Object().ActiveSelf());
    EXPECT_EQ(fallen->mass(), GetParam().massAfter);
  }
}

// The rows sit on both sides of each change of face: 3 and 4, 7 and 8, 11 and 12. Mass 30 shows
// that the last strain face stays for anything heavier tested.
INSTANTIATE_TEST_SUITE_P(Masses, MuscleFace,
                         ::testing::Values(FaceCase{2.0f, 0}, FaceCase{3.0f, 0}, FaceCase{4.0f, 1},
                                           FaceCase{7.0f, 1}, FaceCase{8.0f, 2}, FaceCase{11.0f, 2},
                                           FaceCase{12.0f, 3}, FaceCase{30.0f, 3}),
                         [](const auto& info) {
                           return "Mass" + std::to_string(static_cast<int>(info.param.massAfter));
                         });

struct FailCase {
  const char* name;
  int storedBest;
  int repetitions;
  int shownBest;
  bool posted;
};

class MuscleFailure : public MuscleLevel, public ::testing::WithParamInterface<FailCase> {};

TEST_P(MuscleFailure, ShowsTheBestTwoSecondsAfterTheArmsFall) {
  EXPECT_TRUE(Store().SetInt("score3", GetParam().storedBest));
  Tap();
  for (int rep = 0; rep < GetParam().repetitions; ++rep) {
    Repetition();
    SinkToLowerMark();
  }
  for (int i = 0; i < 30 * FRAMES_PER_SECOND && !Game().isLeveEnd; ++i)
    world.Frames(1, DT);
  ASSERT_TRUE(Game().isLeveEnd);
  const auto* failed = Level().m_levelFailedUI.Get();
  // Taps after the failure change nothing.
  Tap();
  EXPECT_FLOAT_EQ(Player().HandAngle(), Level3Player::BOTTOM_ANGLE);
  world.Frames(2 * FRAMES_PER_SECOND - 4, DT);
  EXPECT_FALSE(failed->Object().ActiveSelf()) << "shown before two seconds";
  world.Frames(3, DT);
  EXPECT_TRUE(failed->Object().ActiveSelf());
  EXPECT_EQ(failed->score, GetParam().shownBest);
  EXPECT_EQ(Store().GetInt("score3", -1), GetParam().shownBest);
  const auto reports = services->Calls().Find("gameServices", "ReportScore");
  if (GetParam().posted) {
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].args, (std::vector<std::string>{std::to_string(GetParam().shownBest),
                                                         game::GameSettings::MUSCLE_ID}));
  } else {
    EXPECT_TRUE(reports.empty());
  }
}

TEST_F(MuscleLevel, ANewBestIsKeptWhenThePlayerGoesHomeBeforeTheScreen) {
  EXPECT_TRUE(Store().SetInt("score3", 1));
  Tap();
  for (int rep = 0; rep < 2; ++rep) {
    Repetition();
    SinkToLowerMark();
  }
  for (int i = 0; i < 30 * FRAMES_PER_SECOND && !Game().isLeveEnd; ++i)
    world.Frames(1, DT);
  ASSERT_TRUE(Game().isLeveEnd);
  const float score = Game().levelScore;
  ASSERT_GT(score, 1.0f);
  // The home button during the delay before the failed screen leaves the scene.
  world.Frames(FRAMES_PER_SECOND / 2, DT);
  game::App::instance()->sceneLoader()->Load("UI");
  world.Frames(3 * FRAMES_PER_SECOND, DT);
  EXPECT_FALSE(Game().level3) << "the muscle scene is still loaded";
  EXPECT_EQ(Store().GetInt("score3", -1), static_cast<int>(score));
  EXPECT_EQ(services->Calls().Find("gameServices", "ReportScore").size(), 1u);
}

// With a starting mass of 1, two repetitions score 3 and beat 1, one scores 2 and only equals 2,
// and none scores 1 against 7. A best must be strictly higher to be stored and reported.
INSTANTIATE_TEST_SUITE_P(Bests, MuscleFailure,
                         ::testing::Values(FailCase{"NewBest", 1, 2, 3, true},
                                           FailCase{"EqualKeepsTheStored", 2, 1, 2, false},
                                           FailCase{"LowerKeepsTheStored", 7, 0, 7, false}),
                         [](const auto& info) { return info.param.name; });

// How fast the arms sink is the game's difficulty: 0.05 degrees per unit of mass plus 0.2, per
// fixed physics step (one per frame here).
struct SinkCase {
  float mass;
  float perStep;
};

class MuscleSink : public MuscleLevel, public ::testing::WithParamInterface<SinkCase> {};

TEST_P(MuscleSink, TheArmsSinkByTheMassPerFixedStep) {
  Tap();  // dismisses the tip and lifts the arms clear of the bottom
  ASSERT_FALSE(Game().IsPause());
  for (const auto& dumbbell : Player().m_standDumbbells)
    dumbbell->SetMass(GetParam().mass);
  // Eleven steps follow the change of mass, counting this one. At mass 20 they sink 13.2 degrees,
  // less than the 19 a first tap gains, so the clamp at the bottom can't shorten a measured step.
  world.Frames(1, DT);
  for (int step = 0; step < 10; ++step) {
    const float before = Player().HandAngle();
    world.Frames(1, DT);
    ASSERT_NEAR(Player().HandAngle() - before, GetParam().perStep, 1e-4f)
        << "mass " << GetParam().mass << ", step " << step;
  }
}

// From the formula: 0.05 * 1 + 0.2 = 0.25 and 0.05 * 20 + 0.2 = 1.2.
INSTANTIATE_TEST_SUITE_P(Masses, MuscleSink,
                         ::testing::Values(SinkCase{1.0f, 0.25f}, SinkCase{20.0f, 1.2f}),
                         [](const auto& info) {
                           return "Mass" + std::to_string(static_cast<int>(info.param.mass));
                         });

// The muscles grow by 0.03 per unit of mass from 0.3 up to full size, and stay there.
struct MuscleScaleCase {
  float massBefore;
  float scale;
};

class MuscleGrowth : public MuscleLevel, public ::testing::WithParamInterface<MuscleScaleCase> {};

TEST_P(MuscleGrowth, MusclesGrowWithTheMassUpToFullSize) {
  // Growth follows the mass directly, so no press is needed and the level stays paused.
  Player().m_standDumbbells.at(0)->SetMass(GetParam().massBefore);
  Player().AddStandDumbbellMass(1.0f);
  for (const auto& muscle : Player().m_muscles) {
    EXPECT_NEAR(muscle->GetTransform().LocalScale().x, GetParam().scale, 1e-5f);
    EXPECT_NEAR(muscle->GetTransform().LocalScale().y, GetParam().scale, 1e-5f);
  }
}

// One unit is added before the scale is read: 22 becomes 23 and gives 0.3 + 0.69 = 0.99, while 23
// becomes 24, whose 1.02 is cut to 1.
INSTANTIATE_TEST_SUITE_P(
    Masses, MuscleGrowth,
    ::testing::Values(MuscleScaleCase{1.0f, 0.36f}, MuscleScaleCase{22.0f, 0.99f},
                      MuscleScaleCase{23.0f, 1.0f}, MuscleScaleCase{40.0f, 1.0f}),
    [](const auto& info) {
      return "MassBefore" + std::to_string(static_cast<int>(info.param.massBefore));
    });

TEST_F(MuscleLevel, ADumbbellWeighsAtLeastOne) {
  game::Dumbbell& dumbbell = *Player().m_standDumbbells.at(0);
  for (float mass : {0.0f, -5.0f, 0.5f}) {
    dumbbell.SetMass(mass);
    EXPECT_EQ(dumbbell.mass(), 1.0f) << mass;
    // The disc is drawn for the clamped mass: 0.3 + 0.03 * 1 = 0.33, even when a lower value was
    // asked for.
    EXPECT_FLOAT_EQ(DiscScale(dumbbell), 0.33f) << mass;
  }
  dumbbell.SetMass(3.0f);
  // 3 - 10 would be -7, so the lower limit holds for relative changes too.
  Player().AddStandDumbbellMass(-10.0f);
  EXPECT_EQ(Player().StandMass(), 1.0f) << "taking mass away stops at one";
}

// Each turn of a lift rings once (the top, then the lower mark), and the fall hurts once.
struct GymSoundCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and receive the
  // fixture as an argument; this is why the fixture's members are public.
  void (*act)(MuscleLevel&);
  game::AudioManager::ListedSound sound;
  int plays;
};

class GymSound : public MuscleLevel, public ::testing::WithParamInterface<GymSoundCase> {};

TEST_P(GymSound, EachEventPlaysItsSoundOnce) {
  const GymSoundCase& c = GetParam();
  effects = std::make_unique<EffectLog>(world.Engine());
  Tap();
  // Drops the sounds of the tap that dismisses the tip, so that only those of the event are
  // counted.
  effects->Clear();
  c.act(*this);
  effects->ExpectPlayed(c.sound, c.plays);
}

using game::AudioClipList;
INSTANTIATE_TEST_SUITE_P(
    Events, GymSound,
    ::testing::Values(GymSoundCase{"TheTopRings", [](MuscleLevel& t) { t.Repetition(); },
                                   &AudioClipList::ringSound, 1},
                      GymSoundCase{"TheLowerMarkRingsToo",
                                   [](MuscleLevel& t) {
                                     t.Repetition();
                                     t.SinkToLowerMark();
                                   },
                                   &AudioClipList::ringSound, 2},
                      GymSoundCase{"TapsAtTheTopWhileDueToSinkAreSilent",
                                   [](MuscleLevel& t) {
                                     t.Repetition();
                                     for (int i = 0; i < 3; ++i)
                                       t.Tap();
                                   },
                                   &AudioClipList::ringSound, 1},
                      GymSoundCase{"TheFallHurts",
                                   [](MuscleLevel& t) {
                                     // No repetition is made, so the mass stays 1 and the arms
                                     // sink 0.25 degrees a step; 1500 frames would cover 375
                                     // degrees, far more than the way to the bottom.
                                     for (int i = 0; i < 30 * FRAMES_PER_SECOND &&
                                                     t.Player().state() == State::stand;
                                          ++i)
                                       t.Step(1);
                                     ASSERT_EQ(t.Player().state(), State::hurt);
                                     // One more second of polling, so that a repeated hurt sound
                                     // would be counted too.
                                     t.Step(FRAMES_PER_SECOND);
                                   },
                                   &AudioClipList::manHurtSound, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gametest
