#include <gtest/gtest.h>

#include <cmath>

#include "ScreensWorld.h"
#include "engine/device/Device.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/fake/FakeGameServices.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/anim/Clip.h"
#include "game/audio/AudioManager.h"
#include "game/screens/UISettings.h"
#include "game/screens/UITitle.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/SceneLoader.h"

namespace gametest {
namespace {

using game::AudioManager;
using game::GameMsg;

class TitleScreen : public ScreensWorld {
 protected:
  // Dereferences the lookup without a check, as the two helpers below do, so Start must have
  // loaded the title first.
  game::UITitle& Title() { return *Script<game::UITitle>("TitleCanvas"); }
  std::string ScoreText(int lv) {
    return Script<engine::Text>("ScoreText" + std::to_string(lv))->text;
  }
  engine::ScrollRect& List() { return *Script<engine::ScrollRect>("GameList"); }
};

TEST_F(TitleScreen, FreshInstallShowsZeroScoresWithUnitsOnlyForTheChaseGames) {
  Start();
  EXPECT_EQ(ScoreText(0), "0m");
  EXPECT_EQ(ScoreText(1), "0m");
  EXPECT_EQ(ScoreText(2), "0");
  EXPECT_EQ(ScoreText(3), "0");
}

TEST_F(TitleScreen, StoredScoresShowOnTheirOwnCardsAndFollowUpdateMessages) {
  EXPECT_TRUE(Store().SetInt("score0", 42));
  EXPECT_TRUE(Store().SetInt("score1", 5));
  EXPECT_TRUE(Store().SetInt("score2", 3));
  EXPECT_TRUE(Store().SetInt("score3", 17));
  Start();
  EXPECT_EQ(ScoreText(0), "42m");
  EXPECT_EQ(ScoreText(1), "5m");
  EXPECT_EQ(ScoreText(2), "3");
  EXPECT_EQ(ScoreText(3), "17");

  EXPECT_TRUE(TheGame().SetScore(2, 9));
  EXPECT_EQ(ScoreText(2), "3") << "texts change only on an update";
  TheGame().msgManager.Send(GameMsg(GameMsg::UPDATE_INFO_TEXT));
  EXPECT_EQ(ScoreText(2), "9");
}

TEST_F(TitleScreen, TheTitleClearsThePauseAndEachCardStartsItsGame) {
  Start();
  EXPECT_FALSE(TheGame().IsPause());
  for (int lv : {2, 0, 3, 1}) {
    // The first pass already has the title loaded; the later ones come back from the level started
    // before.
    if (Content() != std::vector<std::string>{"UI"}) {
      // Cleared so that the previous level cannot pass for the one just clicked. For card 0 the
      // scene name checked below is what tells a real start apart.
      TheGame().gameLevel = 0;
      game::App::instance()->sceneLoader()->Load("UI");
      world.Frames(2);
    }
    // The list shows the first cards; bring the last one into view before clicking it.
    List().SetNormalizedPosition(lv < 2 ? 0.0f : 1.0f);
    // One frame with the new scroll position before Click measures where the card is.
    world.Frames(1);
    Click("ButtonGame" + std::to_string(lv));
    world.Frames(5);
    EXPECT_EQ(TheGame().gameLevel, lv);
    EXPECT_EQ(Content(), std::vector<std::string>{"Game" + std::to_string(lv)});
  }
}

// Position 0 is the left end and 1 the right end. The direction is the sign of the content's
// movement: holding the left arrow gives 1, the right arrow -1, and releasing either gives 0.
TEST_F(TitleScreen, HeldArrowsScrollUntilTheirEndAndNoFurther) {
  Start();
  ASSERT_FLOAT_EQ(List().NormalizedPosition(), 0.0f);

  // At the left end the left arrow has nothing to show.
  PressOn("ArrowLeft");
  EXPECT_EQ(Title().scrollDir, 1);
  world.Frames(20);
  EXPECT_FLOAT_EQ(List().NormalizedPosition(), 0.0f);
  ReleaseOn("ArrowLeft");
  EXPECT_EQ(Title().scrollDir, 0);

  // The right arrow carries the list to its right end.
  PressOn("ArrowRight");
  EXPECT_EQ(Title().scrollDir, -1);
  // Three frames are enough to leave the left end; the 60 after them are ample to reach the other
  // one.
  world.Frames(3);
  const float moving = List().NormalizedPosition();
  EXPECT_GT(moving, 0.0f);
  world.Frames(60);
  EXPECT_FLOAT_EQ(List().NormalizedPosition(), 1.0f);
  // Held at the end, it no longer pushes: the velocity is left to die away.
  List().SetVelocity({0.0f, 0.0f});
  world.Frames(1);
  // An arrow that still pushed would have set a new velocity during that one frame.
  EXPECT_FLOAT_EQ(List().Velocity().x, 0.0f);
  ReleaseOn("ArrowRight");
  // With the arrow released, the list must also stay at the end instead of drifting or springing
  // back.
  world.Frames(60);
  EXPECT_FLOAT_EQ(List().NormalizedPosition(), 1.0f);

  // From the right end the left arrow still works.
  PressOn("ArrowLeft");
  world.Frames(3);
  EXPECT_LT(List().NormalizedPosition(), 1.0f);
  world.Frames(60);
  EXPECT_FLOAT_EQ(List().NormalizedPosition(), 0.0f);
  ReleaseOn("ArrowLeft");
}

// A quick click (press and release between the same two frames, as a touchpad tap or xdotool
// gives) still nudges the list.
TEST_F(TitleScreen, AQuickClickOnAnArrowScrolls) {
  Start();
  ASSERT_FLOAT_EQ(List().NormalizedPosition(), 0.0f);
  QuickClick("ArrowRight");
  world.Frames(30);
  EXPECT_GT(List().NormalizedPosition(), 0.0f);
  EXPECT_EQ(Title().scrollDir, 0) << "the release was lost";
}

TEST_F(TitleScreen, SettingsPauseWhileOpenAndEitherButtonResumes) {
  Start();
  int backTitleMessages = 0;
  // Counts the message over both rounds: closing with ButtonClose adds nothing and ButtonBackTitle
  // adds one, hence the total of 1 at the end.
  TheGame().msgManager.Add(
      GameMsg::BACK_TITLE_UI,
      game::MsgManager::Callback::From([&](const GameMsg&) { ++backTitleMessages; }));
  for (const char* closer : {"ButtonClose", "ButtonBackTitle"}) {
    SCOPED_TRACE(closer);
    EXPECT_EQ(Active("SettingsPanel"), nullptr);
    Click("ButtonSettings");
    ASSERT_NE(Active("SettingsPanel"), nullptr);
    // The card must still be active under the panel, since Click looks it up by name; only the
    // press itself is blocked.
    EXPECT_TRUE(TheGame().IsPause());
    // The panel's dim takes presses: the title under it does not start a game.
    Click("ButtonGame1");
    // Gives a scene load that was wrongly started time to show up in Content.
    world.Frames(3);
    EXPECT_EQ(Content(), std::vector<std::string>{"UI"});
    Click(closer);
    EXPECT_EQ(Active("SettingsPanel"), nullptr);
    EXPECT_FALSE(TheGame().IsPause());
  }
  EXPECT_EQ(backTitleMessages, 1) << "only back to title tells the reward offers";
}

// The pause is a plain switch, not a count: setting it again while the panel is open still takes a
// single close to clear.
TEST_F(TitleScreen, ThePauseSetBeforeTheSettingsOpenedIsClearedByClosingThem) {
  Start();
  Click("ButtonSettings");
  TheGame().SetIsPause(true);
  Click("ButtonClose");
  EXPECT_FALSE(TheGame().IsPause());
}

// The parameter is the mute value found in the store at start-up, so both directions of the switch
// are covered.
class SoundButton : public TitleScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(SoundButton, PictureFollowsTheStoredSwitchAndTheSwitchIsStored) {
  const bool storedMute = GetParam();
  EXPECT_TRUE(Store().SetInt(AudioManager::EFFECTS_MUTE_KEY, storedMute ? 1 : 0));
  Start();
  AudioManager& audio = *game::App::instance()->audioManager();
  ASSERT_EQ(audio.effectsMute(), storedMute);

  Click("ButtonSettings");
  game::Clip& picture = *Script<game::Clip>("ButtonSound");
  EXPECT_EQ(picture.CurFrame(), storedMute ? 1 : 0);

  Click("ButtonSound");
  EXPECT_EQ(picture.CurFrame(), storedMute ? 0 : 1);
  EXPECT_EQ(audio.effectsMute(), !storedMute);
  EXPECT_EQ(Store().GetInt(AudioManager::EFFECTS_MUTE_KEY, -1), storedMute ? 0 : 1);
  EXPECT_EQ(audio.musicMute(), false) << "the switch is for effects only";

  // Changed elsewhere while the panel is closed: the picture follows when it reopens.
  Click("ButtonClose");
  audio.SetEffectsMute(storedMute);
  Click("ButtonSettings");
  EXPECT_EQ(picture.CurFrame(), storedMute ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(StoredSwitch, SoundButton, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Muted" : "SoundOn"; });

TEST_F(TitleScreen, PrivacyButtonIsHandedToTheAdServiceAndOpensItsForm) {
  Start();
  Click("ButtonSettings");
  Click("ButtonPrivacy");
  // Compares the whole list, so an extra request or a different order fails as well.
  EXPECT_EQ(services->calls, (std::vector<std::string>{"privacy button", "privacy form"}));
  Click("ButtonClose");
  Click("ButtonSettings");
  // Handing the button over on each opening would make this 3.
  EXPECT_EQ(services->calls.size(), 2u) << "the button is handed over once";
}

TEST_F(TitleScreen, CoinChestOpensTheCoinOfferWhichSaysWhatItGivesAndCloses) {
  Start();
  Click("ButtonCoins");
  ASSERT_NE(Active("CoinOfferPanel"), nullptr);
  EXPECT_EQ(Script<engine::Text>("CoinOfferText")->text,
            "Watch an ad and fill your chest with coins!");
  EXPECT_NE(Active("AdLoading"), nullptr) << "no rewarded ad is ready";
  Click("ButtonCloseCoinOffer");
  EXPECT_EQ(Active("CoinOfferPanel"), nullptr);
}

// Active returns nullptr for duplicates as well as for missing objects, so a non-null result
// proves there is exactly one. Each panel is opened before its own controls are checked, because
// objects under an inactive parent are not found.
TEST_F(TitleScreen, EveryNamedControlIsUniqueAmongActiveObjects) {
  Start();
  for (const char* name :
       {"ButtonGame0", "ButtonGame1", "ButtonGame2", "ButtonGame3", "ButtonLeaderboard",
        "ButtonSettings", "ArrowLeft", "ArrowRight", "ButtonCoins"}) {
    EXPECT_NE(Active(name), nullptr) << name;
  }
  Click("ButtonSettings");
  for (const char* name : {"SettingsPanel", "ButtonSound", "ButtonPrivacy", "ButtonClose",
                           "ButtonBackTitle", "ButtonExtras"}) {
    EXPECT_NE(Active(name), nullptr) << name;
  }
  Click("ButtonClose");
  Click("ButtonCoins");
  for (const char* name : {"CoinOfferPanel", "ButtonWatchAd"})
    EXPECT_NE(Active(name), nullptr) << name;
}

TEST_F(TitleScreen, TheLeaderboardButtonOpensThePlatformLeaderboards) {
  auto& board = world.Engine().AddAs<engine::GameServices>(
      std::make_unique<engine::FakeGameServices>(world.Engine()));
  world.Engine().Find<engine::Device>()->SetPlatform(engine::Platform::Android);
  Start();
  board.Calls().Clear();
  Click("ButtonLeaderboard");
  EXPECT_EQ(board.Calls().Find("gameServices", "ShowLeaderboards").size(), 1u);
  EXPECT_TRUE(services->calls.empty());
}

// A plain computer has no platform leaderboards (the controller opens none there): the same
// button shows the best scores kept on the machine instead of doing nothing.
TEST_F(TitleScreen, OnADesktopTheLeaderboardButtonShowsTheLocalBestScores) {
  auto& board = world.Engine().AddAs<engine::GameServices>(
      std::make_unique<engine::FakeGameServices>(world.Engine()));
  world.Engine().Find<engine::Device>()->SetPlatform(engine::Platform::Other);
  Start();
  board.Calls().Clear();
  services->calls.clear();
  Click("ButtonLeaderboard");
  EXPECT_EQ(services->calls, std::vector<std::string>{"best scores"});
  EXPECT_TRUE(board.Calls().Find("gameServices", "ShowLeaderboards").empty());
}

}  // namespace
}  // namespace gametest
