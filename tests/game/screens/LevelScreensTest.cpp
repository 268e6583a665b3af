#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Pointer.h"
#include "engine/device/Device.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/fake/FakeGameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/basketball/Level2Player.h"
#include "game/chase/Man.h"
#include "game/chase/Player.h"
#include "game/muscle/Level3Player.h"
#include "game/screens/ScoreText.h"
#include "game/screens/UIControl.h"
#include "game/screens/UILevelFailed.h"
#include "game/screens/UITips.h"
#include "game/shell/Game.h"

namespace gametest {
namespace {

struct ScoreCase {
  float score;
  const char* unit;
  const char* shown;
};

class ScoreTextCases : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTextCases, TruncatesTowardZeroAndAppendsTheUnit) {
  const ScoreCase& c = GetParam();
  EXPECT_EQ(game::ScoreText(game::TruncatedScore(c.score), c.unit), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreTextCases,
    ::testing::Values(ScoreCase{7.9f, "m", "7m"}, ScoreCase{7.9f, "", "7"},
                      ScoreCase{0.0f, "m", "0m"}, ScoreCase{0.99f, "", "0"},
                      ScoreCase{12.0f, "m", "12m"}, ScoreCase{-0.5f, "m", "0m"},
                      ScoreCase{-3.7f, "", "-3"}, ScoreCase{std::nanf(""), "m", "0m"},
                      ScoreCase{1e12f, "", "2147483647"}, ScoreCase{-1e12f, "", "-2147483648"}),
    [](const auto& info) {
      std::ostringstream score;
      score << info.param.score;
      std::string name;
      for (char c : score.str() + info.param.unit + "Shows" + info.param.shown) {
        if (c == '-')
          name += "Minus";
        else if (c == '.')
          name += "Point";
        else if (std::isalnum(static_cast<unsigned char>(c)))
          name += c;
      }
      return name;
    });

// The int range is not symmetric in float. -2147483648 is exactly the lowest int and passes, while
// 2147483648 is one above the highest. The highest int, 2147483647, has no exact float and rounds
// up to that same value, so the upper bound has to be exclusive.
TEST(ScoreText, OnlyNumbersAnIntCanHoldAreShowable) {
  EXPECT_TRUE(game::IsShowableScore(7.9f));
  EXPECT_TRUE(game::IsShowableScore(-2147483648.0f));
  EXPECT_FALSE(game::IsShowableScore(2147483648.0f));
  EXPECT_FALSE(game::IsShowableScore(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(game::IsShowableScore(std::nanf("")));
}

class LevelScreens : public ScreensWorld {
 protected:
  game::UITips& Tips() { return *Script<game::UITips>("TipsPanel"); }
  game::UILevelFailed& Failed() { return *Script<game::UILevelFailed>("LevelFailedPanel"); }
  // What a level's failure routine does.
  void ShowFailed(int best) {
    // The score goes in before the activation, so it is in place whether the panel reads it on
    // opening or in the frame that follows.
    Failed().score = best;
    Any("LevelFailedPanel")->SetActive(true);
    world.Frames(1);
  }
  // Press and release are given a frame each, so the scripts get to run once with the pointer down
  // before it goes up.
  void DismissTips() {
    world.Engine().GetPointer().Press({5.0f, 5.0f});
    world.Frames(1);
    world.Engine().GetPointer().Release({5.0f, 5.0f});
    world.Frames(1);
  }
};

TEST_F(LevelScreens, InLevelScoreFollowsTheLevelEveryFrameWithoutRoundingUp) {
  Start();
  EnterLevel(0);
  game::UIControl& control = *Script<game::UIControl>("ControlPanel");
  engine::Text& text = *control.m_scoreText;
  TheGame().levelScore = 7.9f;
  world.Frames(1);
  EXPECT_EQ(text.text, "7m");
  TheGame().levelScore = 12.2f;
  world.Frames(1);
  EXPECT_EQ(text.text, "12m");
  // The unit is changed while the level runs and the score stays at 12.2, which shows that the
  // text is rebuilt from both values and not just when the score moves.
  control.scoreUnit = "";
  world.Frames(1);
  EXPECT_EQ(text.text, "12");
}

TEST_F(LevelScreens, BackButtonReturnsToTheTitle) {
  Start();
  EnterLevel(3);
  DismissTips();
  Click("ButtonBack");
  world.Frames(2);
  EXPECT_EQ(Content(), std::vector<std::string>{"UI"});
}

TEST_F(LevelScreens, EachGameOpensPausedWithItsFirstTipUntilThePress) {
  // Indexed by level. Level 2 owns two tips, 2 and 3, which is why level 3 starts at 4.
  const int firstTip[] = {0, 1, 2, 4};
  Start();
  for (int lv = 0; lv < 4; ++lv) {
    SCOPED_TRACE(lv);
    EnterLevel(lv);
    ASSERT_NE(Active("TipsPanel"), nullptr);
    EXPECT_TRUE(TheGame().IsPause());
    EXPECT_EQ(Tips().ShownTip(), firstTip[lv]);
    EXPECT_NE(Active("Tip" + std::to_string(firstTip[lv])), nullptr);
    world.Frames(10);
    EXPECT_TRUE(TheGame().IsPause()) << "only a press starts the level";

    DismissTips();
    EXPECT_EQ(Active("TipsPanel"), nullptr);
    EXPECT_FALSE(TheGame().IsPause());
    // -1 is the value for no tip on show, the same one ChangeTip leaves behind for a level or step
    // outside its table.
    EXPECT_EQ(Tips().ShownTip(), -1);
  }
}

// ---- Where a tip is drawn: over nothing of the characters, in every game.
struct TipPlace {
  int game;
  int step;
};

class TipLayout : public LevelScreens, public ::testing::WithParamInterface<TipPlace> {
 protected:
  // The characters' drawn area on screen (pixels, y up): every sprite of the runner, the boss
  // and the two players, with their arms, faces and dumbbells.
  engine::Rect CharactersOnScreen() {
    const engine::Camera* camera = engine::Camera::Main(world.Engine());
    std::vector<engine::SpriteRenderer*> sprites;
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& object) {
      if (!object.ActiveInHierarchy())
        return;
      if (object.GetComponent<game::Player>() || object.GetComponent<game::Man>() ||
          object.GetComponent<game::Level2Player>() || object.GetComponent<game::Level3Player>()) {
        object.GetComponentsInChildren(sprites);
        return;
      }
      for (engine::SceneObject* child : object.Children())
        walk(*child);
    };
    for (engine::Scene* scene : world.Engine().Scenes().LoadedScenes()) {
      for (engine::SceneObject* root : scene->Roots())
        walk(*root);
    }
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    for (const engine::SpriteRenderer* sprite : sprites) {
      if (!sprite->IsEnabled() || !sprite->sprite)
        continue;
      const engine::Rect r = sprite->Bounds();
      for (engine::Vec2 corner :
           {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.width, r.y + r.height}}) {
        const engine::Vec2 at = camera->WorldToScreen({corner.x, corner.y, 0.0f});
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        bottom = std::min(bottom, at.y);
        top = std::max(top, at.y);
      }
    }
    return {left, bottom, right - left, top - bottom};
  }
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(TipLayout, TheTipItsKeysAndTheStartLabelLeaveTheCharactersClear) {
  const TipPlace& c = GetParam();
  // A computer, so the keys line shows too.
  world.Engine().Find<engine::Device>()->SetPlatform(engine::Platform::Other);
  Start();
  EnterLevel(c.game);
  if (c.step > 0) {
    DismissTips();
    Any("TipsPanel")->SetActive(true);
    Tips().ChangeTip(c.game, c.step);
    world.Frames(1);
  }
  const engine::Rect characters = CharactersOnScreen();
  ASSERT_GT(characters.width, 50.0f) << "no characters found";
  const std::string tip = "Tip" + std::to_string(Tips().ShownTip());
  for (const std::string& name : {tip, std::string("TipKeysBand"), std::string("TapToStart")}) {
    SCOPED_TRACE(name);
    engine::SceneObject* part = Active(name);
    ASSERT_NE(part, nullptr);
    const engine::Rect r = part->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_FALSE(Overlap(r, characters))
        << "at " << r.x << "," << r.y << " " << r.width << "x" << r.height << ", characters at "
        << characters.x << "," << characters.y << " " << characters.width << "x"
        << characters.height;
  }
}

INSTANTIATE_TEST_SUITE_P(Tips, TipLayout,
                         ::testing::Values(TipPlace{0, 0}, TipPlace{1, 0}, TipPlace{2, 0},
                                           TipPlace{2, 1}, TipPlace{3, 0}),
                         [](const auto& info) {
                           return "Game" + std::to_string(info.param.game) + "Step" +
                                  std::to_string(info.param.step);
                         });

// ---- Which players the tips name the keys to: those who have keys.
struct KeysCase {
  const char* name;
  engine::Platform platform;
  bool keyboard;  // told after the platform, as a page on a touch screen is
  bool namesKeys;
};

class TipKeys : public LevelScreens, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(TipKeys, TheKeysLineShowsOnlyWhereThereIsAKeyboard) {
  const KeysCase& c = GetParam();
  engine::Device* device = world.Engine().Find<engine::Device>();
  device->SetPlatform(c.platform);
  device->SetKeyboard(c.keyboard);
  Start();
  EnterLevel(1);
  EXPECT_EQ(Active("TipKeysBand") != nullptr, c.namesKeys);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, TipKeys,
    ::testing::Values(KeysCase{"Desktop", engine::Platform::Other, true, true},
                      KeysCase{"Android", engine::Platform::Android, false, false},
                      KeysCase{"WebWithKeys", engine::Platform::Web, true, true},
                      KeysCase{"WebOnATouchScreen", engine::Platform::Web, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The tip has already paused the level when the second pause is set, and one dismissal still lifts
// both. The pause is a flag and not a count, so a script that sets it while a tip is open loses it
// at the press.
TEST_F(LevelScreens, DismissingClearsAPauseSetByAnotherScript) {
  Start();
  EnterLevel(1);
  TheGame().SetIsPause(true);
  DismissTips();
  EXPECT_FALSE(TheGame().IsPause());
}

TEST_F(LevelScreens, TheSecondBasketballTipReopensThePanel) {
  Start();
  EnterLevel(2);
  DismissTips();
  // The first dismissal closed the panel, so it is activated again before the tip is chosen. Level
  // 2, step 1 then gives tip 3, and tip 2 from the opening must not remain beside it.
  Any("TipsPanel")->SetActive(true);
  Tips().ChangeTip(2, 1);
  world.Frames(1);
  EXPECT_TRUE(TheGame().IsPause());
  EXPECT_EQ(Tips().ShownTip(), 3);
  EXPECT_NE(Active("Tip3"), nullptr);
  EXPECT_EQ(Active("Tip2"), nullptr);
}

struct TipCase {
  int lv;
  int step;
  int shown;
};

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class ChangeTipCases : public LevelScreens, public ::testing::WithParamInterface<TipCase> {};

TEST_P(ChangeTipCases, ShowsExactlyTheTableTipOrNone) {
  Start();
  EnterLevel(0);
  Tips().ChangeTip(GetParam().lv, GetParam().step);
  EXPECT_EQ(Tips().ShownTip(), GetParam().shown);
  // Level 0 has opened with tip 0 showing, so checking all five objects also catches an old tip
  // left on. When the expected tip is -1 no index matches, and all five must be off.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Any("Tip" + std::to_string(i))->ActiveSelf(), i == GetParam().shown) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangeTipCases,
    ::testing::Values(TipCase{0, 0, 0}, TipCase{1, 0, 1}, TipCase{2, 0, 2}, TipCase{2, 1, 3},
                      TipCase{3, 0, 4}, TipCase{-1, 0, -1}, TipCase{2, -1, -1}, TipCase{0, 1, -1},
                      TipCase{3, 1, -1}, TipCase{7, 0, -1}),
    [](const auto& info) {
      auto number = [](int n) { return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n); };
      return "Level" + number(info.param.lv) + "Step" + number(info.param.step);
    });

TEST_F(LevelScreens, FailedScreenShowsTheBestScoreWithTheSceneUnit) {
  Start();
  EnterLevel(1);
  ShowFailed(12);
  EXPECT_EQ(Failed().m_bestScoreText->text, "12m");
  // Closing the panel first makes the second ShowFailed a real opening, which has to pick up the
  // new unit and score.
  Any("LevelFailedPanel")->SetActive(false);
  Failed().scoreUnit = "";
  ShowFailed(0);
  EXPECT_EQ(Failed().m_bestScoreText->text, "0");
}

// The stored count names the failure about to happen: it reads 2 after the first and 21 after the
// twentieth. Each failure makes exactly one call, so a review request takes the place of the
// interstitial and does not come on top of it.
TEST_F(LevelScreens, RateAsksForAReviewOnTheFirstEighthAndSixteenthFailure) {
  Start();
  EnterLevel(2);
  services->calls.clear();
  for (int failure = 1; failure <= 20; ++failure) {
    Any("LevelFailedPanel")->SetActive(false);
    ShowFailed(failure);
    const bool review = failure == 1 || failure == 8 || failure == 16;
    ASSERT_EQ(services->calls.size(), 1u) << failure;
    EXPECT_EQ(services->calls.back(), review ? "review" : "interstitial 25") << failure;
    services->calls.clear();
    EXPECT_EQ(Store().GetInt("rate", -1), failure + 1);
  }
}

TEST_F(LevelScreens, RateIsSharedAcrossGamesAndCountedWithoutTheServices) {
  EXPECT_TRUE(Store().SetInt("rate", 7));
  Start(Services::AsBuilt);
  EnterLevel(0);
  ShowFailed(3);
  EXPECT_EQ(Store().GetInt("rate", -1), 8);
  EnterLevel(3);
  auto recorder = std::make_unique<RecordingScreenServices>();
  services = recorder.get();
  world.Engine().Provide<game::ScreenServices>(std::move(recorder));
  ShowFailed(3);
  EXPECT_EQ(services->calls, std::vector<std::string>{"review"});
  EXPECT_EQ(Store().GetInt("rate", -1), 9);
}

struct NextGameCase {
  int from;
  const char* label;
  const char* leadsTo;
  // Returning to the title leaves the level number alone: from game 2 it is still 2. Games 0 and 1
  // lead to each other and change it.
  int gameLevelAfter;
};

class NextGame : public LevelScreens, public ::testing::WithParamInterface<NextGameCase> {};

TEST_P(NextGame, LabelNamesWhereTheButtonLeadsAndTheButtonGoesThere) {
  const NextGameCase& c = GetParam();
  Start();
  EnterLevel(c.from);
  DismissTips();
  TheGame().GameFailed();
  ShowFailed(4);
  // Comparing each label's state with the expected name demands that one label is on and the other
  // two are off.
  for (const char* label : {"LabelNextSpyOn", "LabelNextEscape", "LabelBackMenu"}) {
    EXPECT_EQ(Active(label) != nullptr, std::string(label) == c.label) << label;
  }
  Click("ButtonNextGame");
  world.Frames(5);
  EXPECT_EQ(Content(), std::vector<std::string>{c.leadsTo});
  EXPECT_EQ(TheGame().gameLevel, c.gameLevelAfter);
}

INSTANTIATE_TEST_SUITE_P(Games, NextGame,
                         ::testing::Values(NextGameCase{0, "LabelNextEscape", "Game1", 1},
                                           NextGameCase{1, "LabelNextSpyOn", "Game0", 0},
                                           NextGameCase{2, "LabelBackMenu", "UI", 2},
                                           NextGameCase{3, "LabelBackMenu", "UI", 3}),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores and must differ,
                           // so the starting level is enough to tell the cases apart.
                           return "FromGame" + std::to_string(info.param.from);
                         });

TEST_F(LevelScreens, ReplayStartsTheSameGameAfresh) {
  Start();
  EnterLevel(2);
  DismissTips();
  TheGame().GameFailed();
  ShowFailed(1);
  Click("ButtonReplay");
  world.Frames(5);
  EXPECT_EQ(Content(), std::vector<std::string>{"Game2"});
  EXPECT_FALSE(TheGame().isLeveEnd);
  EXPECT_NE(Active("TipsPanel"), nullptr) << "a fresh scene opens with its tip";
  EXPECT_EQ(Active("LevelFailedPanel"), nullptr);
}

// ---- The failed screen's run score and new-best mark, as a failing level writes them.
struct ResultCase {
  const char* name;
  int storedBest;
  float levelScore;
  const char* bestShown;
  const char* runShown;
  bool newBest;
};

class FailedResult : public LevelScreens, public ::testing::WithParamInterface<ResultCase> {
 protected:
  // The sources under the main camera now playing the screen's new-best sound.
  int NewBestSoundsPlaying() {
    engine::SceneObject* camera = Active("Main Camera");
    if (!camera)
      return -1;
    int playing = 0;
    for (engine::SceneObject* child : camera->Children()) {
      const auto* source = child->GetComponent<engine::AudioSource>();
      if (source && source->Clip() && source->Clip() == Failed().m_newBestSound)
        ++playing;
    }
    return playing;
  }
};

TEST_P(FailedResult, ShowsThisRunBesideTheBestAndMarksOnlyANewBest) {
  const ResultCase& c = GetParam();
  Start();
  EnterLevel(0);
  DismissTips();
  EXPECT_TRUE(Store().SetInt("score0", c.storedBest));
  TheGame().levelScore = c.levelScore;
  TheGame().GameFailed();
  game::UILevelFailed::ShowLevelEnd(0, TheGame().RecordResult(0), &Failed());
  world.Frames(1);
  ASSERT_NE(Active("LevelFailedPanel"), nullptr);
  EXPECT_EQ(Failed().score, std::atoi(c.bestShown)) << "the best keeps its meaning";
  EXPECT_EQ(Failed().m_bestScoreText->text, c.bestShown);
  EXPECT_EQ(Failed().m_runScoreText->text, c.runShown);
  EXPECT_EQ(Active("NewBestMark") != nullptr, c.newBest);
  ASSERT_TRUE(Failed().m_newBestSound) << "the scene sets the fanfare";
  EXPECT_EQ(NewBestSoundsPlaying(), c.newBest ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FailedResult,
    ::testing::Values(ResultCase{"FirstRunOverNothing", 0, 1.7f, "1m", "1m", true},
                      ResultCase{"BeatsTheBest", 3, 5.7f, "5m", "5m", true},
                      ResultCase{"LessThanTheBest", 2, 1.2f, "2m", "1m", false},
                      // 12.9 stores 12 again: nothing the player sees has risen.
                      ResultCase{"EqualOnceCut", 12, 12.9f, "12m", "12m", false},
                      ResultCase{"NothingAtAll", 0, 0.0f, "0m", "0m", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelScreens, AShowingAfterANewBestDoesNotCarryTheMarkToTheNext) {
  Start();
  EnterLevel(0);
  DismissTips();
  TheGame().GameFailed();
  Failed().ShowResult({.best = 4, .run = 4, .newBest = true});
  world.Frames(1);
  EXPECT_NE(Active("NewBestMark"), nullptr);
  Any("LevelFailedPanel")->SetActive(false);
  Failed().ShowResult({.best = 4, .run = 2, .newBest = false});
  world.Frames(1);
  EXPECT_EQ(Active("NewBestMark"), nullptr);
  EXPECT_EQ(Failed().m_runScoreText->text, "2m");
}

// The keys and the gamepad take up the failed screen's focus on Replay, whatever moved it.
TEST_F(LevelScreens, TheFailedScreensFocusStartsOnReplay) {
  Start();
  EnterLevel(1);
  DismissTips();
  TheGame().GameFailed();
  ShowFailed(3);
  auto* ui = world.Engine().Find<engine::UiSystem>();
  ASSERT_NE(ui, nullptr);
  for (engine::Vec2 first : {engine::Vec2{}, engine::Vec2{1.0f, 0.0f}, engine::Vec2{0.0f, -1.0f}}) {
    ui->ClearFocus();
    engine::Button* focused = ui->MoveFocus(first);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->Object().Name(), "ButtonReplay") << first.x << "," << first.y;
  }
  // From there the arrows still reach the others.
  ASSERT_NE(ui->MoveFocus({1.0f, 0.0f}), nullptr);
  EXPECT_EQ(ui->FocusedButton()->Object().Name(), "ButtonNextGame");
}

// The tip is not dismissed before the failed panel opens, so the names are looked up while both
// screens are up.
TEST_F(LevelScreens, EveryNamedControlIsUniqueAmongActiveObjects) {
  Start();
  EnterLevel(0);
  EXPECT_NE(Active("TipsPanel"), nullptr);
  EXPECT_NE(Active("ButtonBack"), nullptr);
  ShowFailed(0);
  for (const char* name :
       {"LevelFailedPanel", "ButtonReplay", "ButtonNextGame", "ButtonFailedLeaderboard"}) {
    EXPECT_NE(Active(name), nullptr) << name;
  }
}

TEST_F(LevelScreens, TheFailedScreensLeaderboardButtonOpensThePlatformLeaderboards) {
  auto& board = world.Engine().AddAs<engine::GameServices>(
      std::make_unique<engine::FakeGameServices>(world.Engine()));
  world.Engine().Find<engine::Device>()->SetPlatform(engine::Platform::Android);
  Start();
  EnterLevel(1);
  DismissTips();
  ShowFailed(3);
  board.Calls().Clear();
  services->calls.clear();
  Click("ButtonFailedLeaderboard");
  EXPECT_EQ(board.Calls().Find("gameServices", "ShowLeaderboards").size(), 1u);
  EXPECT_TRUE(services->calls.empty());
}

// A plain computer has no platform leaderboards: the failed screen's button shows the best scores
// kept on the machine instead of doing nothing.
TEST_F(LevelScreens, OnADesktopTheFailedScreensLeaderboardButtonShowsTheLocalBestScores) {
  auto& board = world.Engine().AddAs<engine::GameServices>(
      std::make_unique<engine::FakeGameServices>(world.Engine()));
  world.Engine().Find<engine::Device>()->SetPlatform(engine::Platform::Other);
  Start();
  EnterLevel(0);
  DismissTips();
  ShowFailed(3);
  board.Calls().Clear();
  services->calls.clear();
  Click("ButtonFailedLeaderboard");
  EXPECT_EQ(services->calls, std::vector<std::string>{"best scores"});
  EXPECT_TRUE(board.Calls().Find("gameServices", "ShowLeaderboards").empty());
}

}  // namespace
}  // namespace gametest
