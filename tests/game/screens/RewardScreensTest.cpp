#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/InputEvent.h"
#include "engine/core/Pointer.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/SettingsStore.h"
#include "engine/physics3d/Collider3D.h"
#include "engine/physics3d/Rigidbody3D.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/sdk/fake/FakeAdvertising.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/anim/Clip.h"
#include "game/dragdrop/ToyBox.h"
#include "game/platform/PlatformScreenServices.h"
#include "game/scenekit/AssetNames.h"
#include "game/screens/Rewarder.h"
#include "game/screens/UICoinFlyAnim.h"
#include "game/screens/UIInfos.h"
#include "game/screens/UILevelEnd.h"
#include "game/screens/UILevelSelected.h"
#include "game/screens/UIRewardCoin.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/GameMsg.h"
#include "game/shell/SceneLoader.h"

namespace gametest {
namespace {

using engine::SceneObject;
using engine::Vec2;

// The texts under an object that are drawn now and hold a digit: a coin count, which nothing
// keeps.
std::vector<std::string> CountsShownUnder(SceneObject* object) {
  std::vector<std::string> counts;
  if (!object)
    return counts;
  std::vector<engine::Text*> texts;
  object->GetComponentsInChildren(texts);
  for (const engine::Text* text : texts) {
    if (text->IsActiveAndEnabled() && std::any_of(text->text.begin(), text->text.end(), ::isdigit))
      counts.push_back(text->Object().Name() + ": " + text->text);
  }
  return counts;
}

// ---- The multiplier arrow over a bar of 700 units from x = -350: segments of 100.

struct ArrowCase {
  const char* name;
  // Each entry is one frame, so the list fixes both the time passed and where the clamping at an
  // end happens.
  std::vector<double> frames;  // frame times in seconds
  float x;
  float ratio;
  // The direction of the next move: 1 away from the start, -1 back towards it.
  int dirX;
};

// Has to be in the namespace of ArrowCase, where the test library finds it by argument-dependent
// lookup. A failure then prints the case's name.
void PrintTo(const ArrowCase& c, std::ostream* os) {
  *os << c.name;
}

class RewarderArrow : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(RewarderArrow, SweepsClampedToTheBarAndReadsTheSegmentUnderIt) {
  TestWorld world;
  SceneObject* arrow = nullptr;
  game::Rewarder* rewarder = nullptr;
  world.LoadScene("Bar", [&](engine::Scene& scene) {
    SceneObject& bar = scene.CreateObject("Bar");
    arrow = &bar.CreateChild("Arrow");
    // The height of 40 is there to show that the sweep changes x and leaves y alone.
    arrow->GetTransform().SetLocalPosition({-350.0f, 40.0f, 0.0f});
    rewarder = &bar.AddComponent<game::Rewarder>();
    rewarder->m_arrow = arrow;
    rewarder->m_moveDis = 700.0f;
  });
  for (double dt : GetParam().frames)
    world.Frames(1, dt);
  EXPECT_NEAR(arrow->GetTransform().LocalPosition().x, GetParam().x, 0.01f);
  EXPECT_FLOAT_EQ(arrow->GetTransform().LocalPosition().y, 40.0f);
  EXPECT_FLOAT_EQ(rewarder->Ratio(), GetParam().ratio);
  EXPECT_EQ(rewarder->dirX, GetParam().dirX);
}

const std::vector<double> TO_THE_END{0.3, 0.3, 0.3, 0.3};  // 720 units: 20 past the end

// The arrow covers 600 units a second, so a frame of 0.3 s moves it 180. After 0.25 and 0.3 s it
// has gone 330, to x = -20, which is in the fourth segment (300 to 400) with ratio 3. Overshoot is
// dropped, not reflected: 720 units stop at 350 and flip the direction, and the next 0.1 s leads
// back to 290. Four more frames of 0.3 s from the far end stop at -350 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Table, RewarderArrow,
    ::testing::Values(
        ArrowCase{"AtTheStartEnd", {}, -350.0f, 1.5f, 1},
        ArrowCase{"FirstFrameStaysInTheFirstSegment", {1.0 / 60.0}, -340.0f, 1.5f, 1},
        ArrowCase{"InTheFourthSegment", {0.25, 0.3}, -20.0f, 3.0f, 1},
        ArrowCase{"InTheSeventhSegment", {0.3, 0.3, 0.3, 0.1}, 250.0f, 1.5f, 1},
        ArrowCase{"OvershootStopsAtTheFarEnd", TO_THE_END, 350.0f, 1.5f, -1},
        ArrowCase{"TurnsOnTheFrameAfterTheEnd", {0.3, 0.3, 0.3, 0.3, 0.1}, 290.0f, 1.5f, -1},
        ArrowCase{"BackThroughTheMiddle", {0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, -10.0f, 3.0f, -1},
        ArrowCase{"OvershootStopsAtTheStartAndTurns",
                  {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3},
                  -350.0f,
                  1.5f,
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

// The arrow starts at x = 0 here, so 0.55 s take it to 330. That is the same distance from its
// start as in the fourth-segment case above, and the ratio is 3 again although x differs. The ten
// frames after the pause would be worth another 600 units.
TEST(RewarderPause, AFrozenArrowKeepsItsPlaceAndRatio) {
  TestWorld world;
  SceneObject* arrow = nullptr;
  game::Rewarder* rewarder = nullptr;
  world.LoadScene("Bar", [&](engine::Scene& scene) {
    SceneObject& bar = scene.CreateObject("Bar");
    arrow = &bar.CreateChild("Arrow");
    rewarder = &bar.AddComponent<game::Rewarder>();
    rewarder->m_arrow = arrow;
  });
  world.Frames(1, 0.25);
  world.Frames(1, 0.3);
  rewarder->SetIsPause(true);
  world.Frames(10, 0.1);
  EXPECT_NEAR(arrow->GetTransform().LocalPosition().x, 330.0f, 0.01f);
  EXPECT_FLOAT_EQ(rewarder->Ratio(), 3.0f);
}

// ---- The coin animation: coins appear 0.1 s apart, wait 1 s, fly; then the end action runs.

class CoinTimings : public ::testing::TestWithParam<int> {};

TEST_P(CoinTimings, LastCoinAfterATenthPerCoinFlightOneSecondLaterEndOnce) {
  const int n = GetParam();
  constexpr double DT = 1.0 / 60.0;
  TestWorld world;
  game::UICoinFlyAnim* anim = nullptr;
  std::vector<SceneObject*> coins;
  world.LoadScene("Coins", [&](engine::Scene& scene) {
    SceneObject& fly = scene.CreateObject("CoinFly");
    anim = &fly.AddComponent<game::UICoinFlyAnim>();
    SceneObject& content = fly.CreateChild("Content");
    anim->m_listContent = &content;
    for (int i = 0; i < n; ++i) {
      SceneObject& coin = content.CreateChild("Coin" + std::to_string(i));
      // The first coin sits at x = 0 and the target at x = 600, so the first nonzero x of that
      // coin marks the start of the flight.
      coin.GetTransform().SetLocalPosition({static_cast<float>(i) * 10.0f, 0.0f, 0.0f});
      anim->m_coinList.emplace_back(&coin);
      coins.push_back(&coin);
    }
    // The animation object starts hidden, as in the game's screens, and Play has to bring it up by
    // itself.
    fly.SetActive(false);
  });
  int ends = 0;
  anim->SetTargetPos({600.0f, 300.0f});
  // The action holds a reference to the local counter, which outlives every frame run in this
  // test.
  anim->Play(game::UICoinFlyAnim::Action::From([&] { ++ends; }));
  for (SceneObject* coin : coins)
    EXPECT_FALSE(coin->ActiveSelf()) << "coins start hidden";

  double t = 0.0;
  double lastShown = -1.0;
  double flying = -1.0;
  double ended = -1.0;
  // Six hundred frames are ten seconds, well beyond the longest case, so an animation that hangs
  // fails at the assertion below instead of looping for good.
  for (int frame = 0; frame < 600 && ended < 0.0; ++frame) {
    world.Frames(1, DT);
    t += DT;
    if (lastShown < 0.0 && anim->num == n)
      lastShown = t;
    // With no coins there is no first one to look at, so the count is tested before the index.
    if (flying < 0.0 && n > 0 && coins[0]->GetTransform().LocalPosition().x != 0.0f)
      flying = t;
    if (ends > 0)
      ended = t;
  }
  ASSERT_GE(ended, 0.0) << "the animation never ended";
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(anim->Object().ActiveSelf()) << "the animation hides itself at the end";
  // Without coins the one-second wait still runs and the end action still comes, within three
  // frames of 1 s.
  if (n == 0) {
    EXPECT_GE(ended, 1.0 - 1e-6);
    EXPECT_LE(ended, 1.0 + 3 * DT);
    return;
  }
  // Each coin waits until 0.1 s have added up, which takes at most one frame more; the pause
  // after the last one the same, and the flight starts on the frame after it.
  EXPECT_GE(lastShown, 0.1 * n - 1e-6);
  // For five coins the last one has to appear between 0.5 s and 0.5 s plus five frames, about
  // 0.583 s. The 1e-6 covers rounding in the summed frame times.
  EXPECT_LE(lastShown, 0.1 * n + n * DT + 1e-6);
  EXPECT_GE(flying - lastShown, 1.0 - 1e-6);
  EXPECT_LE(flying - lastShown, 1.0 + 2 * DT + 1e-6);
  for (SceneObject* coin : coins) {
    EXPECT_FALSE(coin->ActiveSelf());
    const engine::Vec3 p = coin->GetTransform().LocalPosition();
    EXPECT_LE(std::abs(p.x - 600.0f), 40.0f) << "a coin vanishes only near the target";
    EXPECT_LE(std::abs(p.y - 300.0f), 40.0f);
  }
  // One more second of frames would reveal an end action that fires again after the object has
  // hidden itself.
  world.Frames(60, DT);
  EXPECT_EQ(ends, 1) << "the end action runs once";
}

INSTANTIATE_TEST_SUITE_P(Table, CoinTimings, ::testing::Values(0, 1, 5, 8),
                         [](const auto& info) { return std::to_string(info.param) + "Coins"; });

// ---- The screens as the gallery and the title show them, over a recorded ad service.

class RewardScreens : public ScreensWorld {
 protected:
  // The gallery is loaded through the running game's own loader, so the game has to be started
  // first, and the load gets three frames to finish.
  void OpenExtras() {
    Start();
    game::App::instance()->sceneLoader()->Load("Extras");
    world.Frames(3);
    ASSERT_EQ(Content(), std::vector<std::string>{"Extras"});
  }
  // Looks through the calls since the list was last cleared, in any position; tests that care
  // about order compare the whole list instead.
  bool Has(const std::string& call) const {
    return std::find(services->calls.begin(), services->calls.end(), call) != services->calls.end();
  }
  // The arrow of the level-end screen on show.
  float ArrowX() { return Active("MultiplierArrow")->GetTransform().LocalPosition().x; }
  // Runs frames until the object of that name is no longer active, at most `seconds`.
  bool WaitGone(const std::string& name, double seconds) {
    // Seconds are turned into frames at 60 each, so 5.0 allows 300. The state is read before each
    // frame and once more after the last, so an object that goes in the final frame still counts
    // as gone.
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      if (!Active(name))
        return true;
      world.Frames(1);
    }
    return !Active(name);
  }
};

// Besides 0, 3 and 6, multiples of 20 ask. 19 and 41 lie just beside such multiples and must not.
TEST(LevelEndRating, CompletedLevelsZeroThreeSixAndEveryTwentiethAskForARating) {
  for (auto [lv, asks] : std::vector<std::pair<int, bool>>{{0, true},
                                                           {1, false},
                                                           {3, true},
                                                           {6, true},
                                                           {7, false},
                                                           {19, false},
                                                           {20, true},
                                                           {40, true},
                                                           {41, false}}) {
    EXPECT_EQ(game::UILevelEnd::AsksForRating(lv), asks) << lv;
  }
}

TEST_F(RewardScreens, LevelEndShowsItsTitleAsksForAnInterstitialAndTheRatingOnlyWhenWon) {
  OpenExtras();
  Click("CardLevelComplete");
  ASSERT_NE(Active("LevelEndPanel"), nullptr);
  EXPECT_NE(Active("LevelCompleteTitle"), nullptr);
  EXPECT_EQ(Active("LevelFailedTitle"), nullptr);
  EXPECT_EQ(Active("CoinFly"), nullptr);
  // The list is compared in order: the interstitial comes first, then the rating page. The extra
  // parentheses keep the macro from splitting its argument at the comma inside the braces.
  EXPECT_EQ(services->calls, (std::vector<std::string>{"interstitial 25", "rating page"}));
  Click("ButtonNoThanks");
  EXPECT_EQ(Active("LevelEndPanel"), nullptr);

  services->calls.clear();
  Click("CardLevelFailed");
  EXPECT_NE(Active("LevelFailedTitle"), nullptr);
  EXPECT_EQ(Active("LevelCompleteTitle"), nullptr);
  EXPECT_EQ(services->calls, std::vector<std::string>{"interstitial 25"});
}

TEST_F(RewardScreens, RewardButtonWithNoAdReadyFreezesTheArrowAndDoesNothingElse) {
  OpenExtras();
  Click("CardLevelFailed");
  world.Frames(20);
  const float before = ArrowX();
  EXPECT_GT(before, -340.0f) << "the arrow sweeps while the screen is open";
  services->calls.clear();
  Click("ButtonReward");
  // The position is read again after the click, so whatever the arrow moved up to the press does
  // not count against the freeze.
  const float frozen = ArrowX();
  world.Frames(60);
  EXPECT_FLOAT_EQ(ArrowX(), frozen);
  EXPECT_TRUE(Active("MultiplierBar")->GetComponent<game::Rewarder>()->IsPause());
  EXPECT_EQ(services->calls, std::vector<std::string>{"reward ad load"});
  EXPECT_NE(Active("LevelEndPanel"), nullptr);
  EXPECT_EQ(Active("CoinFly"), nullptr);
  EXPECT_EQ(Content(), std::vector<std::string>{"Extras"});
}

// After the coins, a watched reward restarts the level behind the screen; the gallery has none
// behind its cards, and there the card only closes, as "No thanks" closes it, instead of starting
// a mini-game from the gallery.
TEST_F(RewardScreens, AWatchedRewardFliesTheCoinsThenRestartsTheLevelBehindOrClosesTheCard) {
  OpenExtras();
  TheGame().gameLevel = 2;
  // The gallery first: the other case leaves it for the level.
  for (const bool levelBehind : {false, true}) {
    SCOPED_TRACE(levelBehind ? "a level behind the screen" : "in the gallery");
    services->LoadRewardAd();
    Click("CardLevelComplete");
    EXPECT_EQ(Active("AdLoading"), nullptr) << "a ready ad needs no indicator";
    SceneObject* panel = Active("LevelEndPanel");
    ASSERT_NE(panel, nullptr);
    auto* screen = panel->GetComponent<game::UILevelEnd>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->m_levelBehind) << "the gallery's screens have no level behind them";
    screen->m_levelBehind = levelBehind;
    Click("ButtonReward");
    ASSERT_TRUE(Has("reward ad"));
    world.Frames(30);
    EXPECT_EQ(Active("CoinFly"), nullptr) << "nothing is paid before the ad pays";
    services->PayReward();
    EXPECT_NE(Active("CoinFly"), nullptr);
    ASSERT_TRUE(WaitGone("CoinFly", 5.0));
    world.Frames(10);
    EXPECT_EQ(Active("LevelEndPanel"), nullptr);
    if (levelBehind) {
      EXPECT_EQ(Content(), std::vector<std::string>{"Game2"}) << "the level starts again";
    } else {
      EXPECT_EQ(Content(), std::vector<std::string>{"Extras"}) << "the gallery stays";
      EXPECT_NE(Active("CardLevelComplete"), nullptr);
    }
  }
}

TEST_F(RewardScreens, LevelCompletedGoesToTheNextLevelAndTheEndAnimationHidesAfterPlaying) {
  OpenExtras();
  Click("CardEndAnim");
  ASSERT_NE(Active("EndAnimPanel"), nullptr);
  EXPECT_EQ(Script<game::Clip>("EndAnimPicture")->CurFrame(), 0) << "the first play is a win";
  ASSERT_TRUE(WaitGone("EndAnimPanel", 3.0));
  Click("CardEndAnim");
  EXPECT_EQ(Script<game::Clip>("EndAnimPicture")->CurFrame(), 1);

  ASSERT_TRUE(WaitGone("EndAnimPanel", 3.0));
  // The target comes from the game's level number and not from the gallery scene the panel was
  // opened in: with 3 stored, the button leads to Game3.
  TheGame().gameLevel = 3;
  Click("CardLevelCompleted");
  ASSERT_NE(Active("LevelCompletedPanel"), nullptr);
  Click("ButtonNextLevel");
  world.Frames(10);
  EXPECT_EQ(Content(), std::vector<std::string>{"Game3"});
}

// The title's level-selection panel has a card of its own: it shows the coin information and can
// only be closed, by its button or Escape (which must not leave the gallery under it).
TEST_F(RewardScreens, TheLevelSelectionCardOpensAPanelThatOnlyCloses) {
  OpenExtras();
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "the close button");
    Click("CardLevelSelected");
    SceneObject* panel = Active("LevelSelectedPanel");
    ASSERT_NE(panel, nullptr);
    auto* selected = panel->GetComponent<game::UILevelSelected>();
    ASSERT_NE(selected, nullptr);
    ASSERT_TRUE(selected->m_infosUI);
    ASSERT_TRUE(selected->m_infosUI->m_coinText);
    EXPECT_EQ(selected->m_infosUI->m_coinText->text, "Your coin chest");
    EXPECT_EQ(CountsShownUnder(Active("LevelSelectedCoins")), std::vector<std::string>{})
        << "the coin information promises no count";
    Click("LevelSelectedBoard");
    EXPECT_NE(Active("LevelSelectedPanel"), nullptr) << "a press on the board closes nothing";
    if (byKey) {
      world.Engine().FeedInput({.kind = engine::InputEvent::Kind::KeyDown, .name = "escape"});
      world.Frames(1);
      world.Engine().FeedInput({.kind = engine::InputEvent::Kind::KeyUp, .name = "escape"});
      world.Frames(3);
    } else {
      Click("ButtonCloseLevelSelected");
    }
    EXPECT_EQ(Active("LevelSelectedPanel"), nullptr);
    EXPECT_EQ(Content(), std::vector<std::string>{"Extras"});
    EXPECT_NE(Active("CardLevelSelected"), nullptr);
  }
}

// The three ways an offer closes.
enum class Closing { CloseButton, Reward, BackTitle };

// The second value of the pair is whether the game was paused before the offer closed, so each way
// of closing is tried from both states.
class OfferPause : public RewardScreens,
                   public ::testing::WithParamInterface<std::tuple<Closing, bool>> {
 protected:
  void CloseBy(Closing how, const std::string& closeButton, const std::string& watchButton) {
    switch (how) {
      case Closing::CloseButton:
        Click(closeButton);
        break;
      case Closing::Reward:
        // The ad must be ready before the press, since a press with none ready asks for a load and
        // leaves the offer open.
        services->LoadRewardAd();
        Click(watchButton);
        services->PayReward();
        break;
      case Closing::BackTitle:
        // The message goes to whatever listens for it, so neither button name is used in this
        // case.
        TheGame().msgManager.Send(game::GameMsg(game::GameMsg::BACK_TITLE_UI));
        break;
    }
  }
};

// However a toy-box crate lies (a dropped crate tumbles), the crate drawn rests on the floor: its
// lowest edge is the floor's top, not a margin of its picture above it. The crate fills 0.98 of
// the picture's 1.5 units, its centre 0.215 below the picture's (the shadow is under it), all at
// the crates' scale of 0.8; the floor's top is at y = -3.5.
TEST_F(RewardScreens, AToyBoxCrateRestsOnTheFloorHoweverItLies) {
  OpenExtras();
  Click("CardToyBox");
  world.Frames(30);
  SceneObject* crate = Active("Crate1");
  ASSERT_NE(crate, nullptr);
  for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(turn);
    crate->GetTransform().SetPosition({-5.3f, 0.0f, 0.0f});
    crate->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, turn});
    world.Frames(240);
    // The angle is read after the crate has settled, because it may have turned on landing. The
    // offset of 0.215 * 0.8 = 0.172 turns with the crate: upright the drawn centre is 0.172 below
    // the picture's, upside down 0.172 above it, and on its side level with it. Half the drawn
    // side is 0.392, so a resting centre is at about -3.108. This holds for a crate lying flat on
    // one of its sides.
    const float angle = crate->GetTransform().LocalEulerAngles().z * 3.14159265f / 180.0f;
    const float drawnCentreY = crate->GetTransform().Position().y - 0.215f * 0.8f * std::cos(angle);
    EXPECT_NEAR(drawnCentreY - 0.98f * 0.8f / 2.0f, -3.5f, 0.02f);
  }
}

// The not-ready hourglass over the coin offer's button covers the button's video sign and none of
// its words, in both languages: in the button's picture, the columns with white (the sign, then
// the words) form two runs, and the hourglass spans the first and ends before the second.
TEST_F(RewardScreens, TheHourglassCoversTheVideoSignAndNoneOfTheWords) {
  Start();
  Click("ButtonCoins");
  SceneObject* button = Active("ButtonWatchAd");
  SceneObject* hourglass = Active("AdLoading");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(hourglass, nullptr) << "no ad is ready, so the hourglass shows";
  const engine::Rect face = button->GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::Rect cover = hourglass->GetComponent<engine::RectTransform>()->ScreenRect();
  for (const char* lang : {"_en.png", "_cn.png"}) {
    SCOPED_TRACE(lang);
    const auto picture =
        engine::ImageCodec::DecodeFile(std::filesystem::path(BOSSDASH_ASSETS_DIR) /
                                       (std::string(game::asset::UI_BUTTON_REWARD_PAIR) + lang));
    ASSERT_NE(picture, nullptr);
    const float perPixel = face.width / static_cast<float>(picture->Width());
    const float coverLeft = (cover.x - face.x) / perPixel;
    const float coverRight = (cover.x + cover.width - face.x) / perPixel;
    std::vector<std::pair<int, int>> runs;  // first and last column of each run with white
    for (int x = 0; x < picture->Width(); ++x) {
      bool white = false;
      for (int y = 0; y < picture->Height() && !white; ++y) {
        const engine::Rgba p = picture->GetPixel(x, y);
        white = p.a > 200 && p.r > 235 && p.g > 235 && p.b > 235;
      }
      if (!white)
        continue;
      if (!runs.empty() && runs.back().second >= x - 3)
        runs.back().second = x;
      else
        runs.push_back({x, x});
    }
    ASSERT_GE(runs.size(), 2u) << "the sign and the words";
    EXPECT_LE(coverLeft, runs[0].first) << "the sign shows left of the hourglass";
    EXPECT_GE(coverRight, runs[0].second) << "the sign shows right of the hourglass";
    EXPECT_LT(coverRight, runs[1].first) << "the hourglass covers the first letter";
  }
}

// The toy box's crates, as the scene builds them: the floor's top, the load bed's top and its
// width (from 1.62 to 4.8), and the crates' box (0.98 at a scale of 0.8, 0.215 below the picture's
// centre at that scale).
constexpr float TOY_FLOOR_TOP = -3.5f;
constexpr float TOY_BED_TOP = -2.26f;
constexpr float TOY_BED_XS[] = {2.2f, 3.2f, 4.2f};

class ToyBoxCrates : public RewardScreens {
 protected:
  void OpenToyBox() {
    OpenExtras();
    Click("CardToyBox");
    world.Frames(30);
    box = Script<game::ToyBox>("ToyBox");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->m_crates.size(), 3u);
  }
  SceneObject& Crate(int i) { return *Active("Crate" + std::to_string(i)); }
  // The middle of a crate's box, where a press picks it up.
  engine::Vec3 BoxCentre(int i) {
    const auto* collider = Crate(i).GetComponent<engine::Collider3D>();
    return Crate(i).GetTransform().TransformPoint(collider->Center());
  }
  Vec2 ScreenOf(engine::Vec3 world) {
    return engine::Camera::Main(this->world.Engine())->WorldToScreen(world);
  }
  // Runs frames until the truck holds `count` crates, at most `seconds`.
  bool WaitOnCar(int count, double seconds) {
    for (int frame = 0; frame < seconds * 60.0; ++frame) {
      if (box->onCar == count)
        return true;
      world.Frames(1);
    }
    return box->onCar == count;
  }
  // A sound of the toy box's started at the camera this frame or since and still playing.
  bool ChimePlaying() {
    const engine::Camera* camera = engine::Camera::Main(world.Engine());
    for (SceneObject* child : camera->Object().Children()) {
      const auto* source = child->GetComponent<engine::AudioSource>();
      if (source && box->m_loadedSound && source->Clip() == box->m_loadedSound)
        return true;
    }
    return false;
  }

  game::ToyBox* box = nullptr;
};

// A crate's contact shadow stays flat on the floor under the crate however the crate lies (it
// used to be drawn into the crate's picture, so it turned with the crate and ended up on its top
// edge once the crate lay flipped); the crate's picture holds no shadow of its own below the box.
TEST_F(ToyBoxCrates, TheContactShadowStaysFlatUnderTheCrateHoweverItLies) {
  OpenToyBox();
  for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(turn);
    Crate(1).GetTransform().SetPosition({-5.3f, 0.0f, 0.0f});
    Crate(1).GetTransform().SetLocalEulerAngles({0.0f, 0.0f, turn});
    world.Frames(240);
    SceneObject* shadow = Active("Crate1Shadow");
    ASSERT_NE(shadow, nullptr);
    const engine::Vec3 at = shadow->GetTransform().Position();
    EXPECT_NEAR(at.y, TOY_FLOOR_TOP, 0.05f) << "on the floor, not on the crate";
    EXPECT_NEAR(at.x, BoxCentre(1).x, 0.01f) << "under the crate's middle";
    EXPECT_NEAR(shadow->GetTransform().EulerAngles().z, 0.0f, 0.01f) << "never turned";
  }
  // Lifted high, the shadow stays on the floor and shrinks.
  const float resting = Active("Crate1Shadow")->GetTransform().LocalScale().x;
  Crate(1).GetComponent<engine::Rigidbody3D>()->SetUseGravity(false);
  Crate(1).GetTransform().SetPosition({-5.3f, 2.0f, 0.0f});
  world.Frames(2);
  EXPECT_NEAR(Active("Crate1Shadow")->GetTransform().Position().y, TOY_FLOOR_TOP, 0.05f);
  EXPECT_LT(Active("Crate1Shadow")->GetTransform().LocalScale().x, resting * 0.8f);

  // The picture: the crate's box fills rows 50 to 144 of 150 (counted from the top); nothing of
  // it lies in the rows under the box.
  const auto picture = engine::ImageCodec::DecodeFile(std::filesystem::path(BOSSDASH_ASSETS_DIR) /
                                                      game::asset::PROP_TOY_CRATE);
  ASSERT_NE(picture, nullptr);
  for (int x = 0; x < picture->Width(); ++x) {
    for (int row = 146; row < picture->Height(); ++row)
      ASSERT_EQ(picture->GetPixel(x, picture->Height() - 1 - row).a, 0) << x << "," << row;
  }
}

// The moment the third crate settles on the load bed, the truck is loaded: a chime, the sparkle
// over the truck and a line of praise in place of the hint. A crate taken off brings the hint back,
// and loading the truck again gives the moment again.
TEST_F(ToyBoxCrates, ALoadedTruckChimesSparklesAndSaysSo) {
  OpenToyBox();
  ASSERT_NE(Active("ToyBoxHint"), nullptr);
  for (int i = 0; i < 2; ++i)
    Crate(i).GetTransform().SetPosition({TOY_BED_XS[i], TOY_BED_TOP + 0.8f, 0.0f});
  ASSERT_TRUE(WaitOnCar(2, 3.0));
  EXPECT_EQ(Active("ToyBoxLoaded"), nullptr) << "two of three is not loaded";
  EXPECT_EQ(Active("ToyBoxSparkle"), nullptr);
  EXPECT_FALSE(ChimePlaying());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Crate(2).GetTransform().SetPosition({TOY_BED_XS[2], TOY_BED_TOP + 0.8f, 0.0f});
    ASSERT_TRUE(WaitOnCar(3, 3.0));
    EXPECT_TRUE(box->isLoaded);
    EXPECT_TRUE(ChimePlaying());
    EXPECT_NE(Active("ToyBoxSparkle"), nullptr);
    EXPECT_NE(Active("ToyBoxLoaded"), nullptr);
    EXPECT_EQ(Active("ToyBoxHint"), nullptr);
    world.Frames(120);
    EXPECT_EQ(Active("ToyBoxSparkle"), nullptr) << "the sparkle is a moment, not a fixture";
    EXPECT_NE(Active("ToyBoxLoaded"), nullptr) << "the praise stays while the truck is loaded";

    Crate(2).GetTransform().SetPosition({-3.6f, TOY_FLOOR_TOP + 1.0f, 0.0f});
    ASSERT_TRUE(WaitOnCar(2, 3.0));
    EXPECT_FALSE(box->isLoaded);
    EXPECT_EQ(Active("ToyBoxLoaded"), nullptr);
    EXPECT_NE(Active("ToyBoxHint"), nullptr);
  }
}

// Three quick mouse drags, each a quarter of a second from a crate on the floor up and over to the
// load bed and let go at once, load the truck: the crate keeps up with the hand and falls where it
// is let go. (Pulled at its distance to the pointer per second, a crate covered a fifth of the way
// in that time and the three drags loaded nothing.)
TEST_F(ToyBoxCrates, ThreeQuickDragsLoadTheTruck) {
  OpenToyBox();
  engine::Pointer& pointer = world.Engine().GetPointer();
  for (int i = 2; i >= 0; --i) {
    SCOPED_TRACE(i);
    const engine::Vec3 from = BoxCentre(i);
    const engine::Vec3 over{TOY_BED_XS[i], TOY_BED_TOP + 1.2f, from.z};
    const engine::Vec3 up{from.x, over.y + 1.0f, from.z};
    pointer.Press(ScreenOf(from));
    world.Frames(1);
    // A quarter second: up for 5 frames, across for 10.
    for (int frame = 1; frame <= 15; ++frame) {
      const engine::Vec3 at = frame <= 5 ? from + (up - from) * (frame / 5.0f)
                                         : up + (over - up) * ((frame - 5) / 10.0f);
      pointer.Move(ScreenOf(at));
      world.Frames(1);
    }
    pointer.Release(ScreenOf(over));
    world.Frames(1);
  }
  EXPECT_TRUE(WaitOnCar(3, 4.0)) << "on the truck: " << box->onCar;
}

// A pause from before the offer is not restored: the game runs on after closing even when it was
// paused beforehand.
TEST_P(OfferPause, TheTimeOfferPausesWhileOpenAndAlwaysClearsThePause) {
  const auto [how, pausedBefore] = GetParam();
  OpenExtras();
  TheGame().SetIsPause(pausedBefore);
  Click("CardTimeOffer");
  ASSERT_NE(Active("TimeOfferPanel"), nullptr);
  EXPECT_TRUE(TheGame().IsPause());
  CloseBy(how, "ButtonCloseTimeOffer", "ButtonWatchAdTime");
  EXPECT_EQ(Active("TimeOfferPanel"), nullptr);
  EXPECT_FALSE(TheGame().IsPause());
}

TEST_P(OfferPause, TheCoinOfferNeverTouchesThePause) {
  const auto [how, pausedBefore] = GetParam();
  Start();
  Click("ButtonCoins");
  ASSERT_NE(Active("CoinOfferPanel"), nullptr);
  // The pause is set after the offer has opened, so the checks below cover the closing. They are
  // made twice because after a reward the panel stays until the coins have flown.
  TheGame().SetIsPause(pausedBefore);
  CloseBy(how, "ButtonCloseCoinOffer", "ButtonWatchAd");
  EXPECT_EQ(TheGame().IsPause(), pausedBefore);
  ASSERT_TRUE(WaitGone("CoinOfferPanel", 5.0));
  EXPECT_EQ(TheGame().IsPause(), pausedBefore);
}

std::string OfferPauseName(const ::testing::TestParamInfo<std::tuple<Closing, bool>>& info) {
  // Indexed by the value of Closing, so the order here must follow the enum; a reordered enum
  // would label the cases wrongly.
  static const char* const HOW[] = {"CloseButton", "Reward", "BackTitle"};
  return std::string(HOW[static_cast<int>(std::get<0>(info.param))]) +
         (std::get<1>(info.param) ? "_PausedBefore" : "_RunningBefore");
}

// Three ways of closing times two pause states make six cases, and both offer tests run all of
// them.
INSTANTIATE_TEST_SUITE_P(Table, OfferPause,
                         ::testing::Combine(::testing::Values(Closing::CloseButton, Closing::Reward,
                                                              Closing::BackTitle),
                                            ::testing::Bool()),
                         OfferPauseName);

// The coins fly into a chest that promises no count, before and after they fly: a "0" that never
// moves reads as a broken reward.
TEST_F(RewardScreens, TheCoinsFlyIntoAChestThatShowsNoCount) {
  Start();
  SceneObject* chest = Active("ButtonCoins");
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(CountsShownUnder(chest), std::vector<std::string>{});
  services->LoadRewardAd();
  Click("ButtonCoins");
  ASSERT_NE(Active("CoinOfferPanel"), nullptr);
  EXPECT_EQ(CountsShownUnder(Active("CoinOfferPanel")), std::vector<std::string>{});
  Click("ButtonWatchAd");
  services->PayReward();
  world.Frames(1);
  ASSERT_NE(Active("CoinFly"), nullptr);
  const auto* offer = Any("CoinOfferPanel")->GetComponent<game::UIRewardCoin>();
  EXPECT_EQ(offer->m_coinInfo.Get(), chest) << "the coins fly into the chest";
  ASSERT_TRUE(WaitGone("CoinOfferPanel", 5.0));
  EXPECT_EQ(CountsShownUnder(chest), std::vector<std::string>{});
  EXPECT_EQ(Store().GetInt("coins", -1), -1) << "nothing is stored";
}

TEST_F(RewardScreens, TheLevelEndScreensChestShowsNoCount) {
  OpenExtras();
  Click("CardLevelFailed");
  SceneObject* chest = Active("LevelEndCoins");
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(CountsShownUnder(chest), std::vector<std::string>{});
  EXPECT_EQ(Active("LevelEndPanel")->GetComponent<game::UILevelEnd>()->m_coinInfo.Get(), chest);
}

TEST_F(RewardScreens, AnOfferButtonWithNoAdReadyLeavesTheOfferOpenAndTheGameAsItWas) {
  Start();
  Click("ButtonCoins");
  Click("ButtonWatchAd");
  world.Frames(30);
  EXPECT_NE(Active("CoinOfferPanel"), nullptr);
  EXPECT_EQ(Active("CoinFly"), nullptr);
  EXPECT_FALSE(TheGame().IsPause());
  EXPECT_EQ(services->calls.back(), "reward ad load");
}

TEST_F(RewardScreens, TheIndicatorHidesInTheSameStepWhenAShowableAdIsLoadedAndStopsListening) {
  Start();
  // The flag is set directly, without the loaded notice, so the indicator has to find the ready ad
  // by itself while its panel is being activated. A listener count of 0 shows that it is not left
  // waiting for a notice.
  services->rewardReady = true;
  Any("CoinOfferPanel")->SetActive(true);
  EXPECT_FALSE(Any("AdLoading")->ActiveSelf()) << "hidden before any frame ran";
  EXPECT_EQ(services->rewardLoaded.Count(), 0u);
}

TEST_F(RewardScreens, TheIndicatorWaitsForTheLoadThenStaysHiddenWhenItsPanelOpensAgain) {
  Start();
  SceneObject* panel = Any("CoinOfferPanel");
  panel->SetActive(true);
  EXPECT_TRUE(Any("AdLoading")->ActiveSelf());
  EXPECT_EQ(services->rewardLoaded.Count(), 1u);
  services->LoadRewardAd();
  EXPECT_FALSE(Any("AdLoading")->ActiveSelf());
  EXPECT_EQ(services->rewardLoaded.Count(), 0u);

  // No ad is ready any more, yet the indicator stays off. It switched its own object off at the
  // first load, and activating a parent does not change a child's own state, so it neither shows
  // nor listens again.
  services->rewardReady = false;
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_FALSE(Any("AdLoading")->ActiveSelf()) << "opening its panel alone does not show it";
  EXPECT_EQ(services->rewardLoaded.Count(), 0u);
}

// ---- The coin offer over the real ad service and the fake advertising SDK.

class CoinOfferOverTheFake : public ScreensWorld {
 protected:
  void SetUp() override {
    fake = &world.Engine().AddAs<engine::Advertising>(
        std::make_unique<engine::FakeAdvertising>(world.Engine()));
  }
  void StartOverTheFake() {
    Start(Services::AsBuilt);
    world.Engine().Provide<game::ScreenServices>(
        std::make_unique<game::PlatformScreenServices>(world.Engine()));
    Click("ButtonCoins");
    ASSERT_NE(Active("CoinOfferPanel"), nullptr);
  }
  int RewardedLoads() const { return fake->LoadCount(engine::AdFormat::Rewarded); }
  // Opens the offer, watches a rewarded ad to its reward and close, and leaves the reward's
  // coins in flight.
  // The tester's rewarded placement of this world, as --rewarded-placement gives it.
  void UseTestPlacement() {
    world.Engine().Provide(std::make_unique<game::AdsManager::RadPlacementSetting>(
        game::AdsManager::RadPlacementSetting{"test/rewarded"}));
  }
  void WatchARewardUntilItsCoinsFly() {
    UseTestPlacement();
    StartOverTheFake();
    Click("ButtonWatchAd");
    world.Frames(3);
    Click("ButtonWatchAd");
    ASSERT_NE(fake->Showing(), nullptr);
    fake->EarnReward();
    fake->CloseShowing();
    world.Frames(20);
  }

  // The engine owns the fake; this pointer is for steering it and reading its counts.
  engine::FakeAdvertising* fake = nullptr;
};

// No placement override is set here. Two presses with ten frames between them request no load, so
// no loaded notice comes and the indicator stays up.
TEST_F(CoinOfferOverTheFake, WithTheDefaultEmptyPlacementNothingIsEverRequested) {
  StartOverTheFake();
  Click("ButtonWatchAd");
  world.Frames(10);
  Click("ButtonWatchAd");
  EXPECT_EQ(RewardedLoads(), 0);
  EXPECT_NE(Active("AdLoading"), nullptr);
  EXPECT_EQ(fake->Showing(), nullptr);
}

TEST_F(CoinOfferOverTheFake, AWatchedAdPaysAfterItClosesAndAnAdClosedEarlyPaysNothing) {
  UseTestPlacement();
  StartOverTheFake();
  Click("ButtonWatchAd");
  EXPECT_EQ(RewardedLoads(), 1) << "the first press starts the first load";
  world.Frames(3);
  EXPECT_EQ(Active("AdLoading"), nullptr) << "the loaded notice hides the indicator";

  Click("ButtonWatchAd");
  ASSERT_NE(fake->Showing(), nullptr);
  fake->CloseShowing();
  world.Frames(30);
  EXPECT_NE(Active("CoinOfferPanel"), nullptr) << "closed early: no reward";
  EXPECT_EQ(Active("CoinFly"), nullptr);

  EXPECT_EQ(RewardedLoads(), 2) << "the close loads the next ad";
  Click("ButtonWatchAd");
  ASSERT_NE(fake->Showing(), nullptr);
  fake->EarnReward();
  world.Frames(5);
  EXPECT_EQ(Active("CoinFly"), nullptr) << "the reward is paid only once the ad has closed";
  fake->CloseShowing();
  world.Frames(1);
  EXPECT_NE(Active("CoinFly"), nullptr);
  for (int i = 0; i < 300 && Active("CoinOfferPanel"); ++i)
    world.Frames(1);
  EXPECT_EQ(Active("CoinOfferPanel"), nullptr);
}

// The offer closed while the coins of its reward still fly takes them with it: the next opening
// shows no coins and stays open, as no ad was watched for it.
TEST_F(CoinOfferOverTheFake, ClosedWhileTheCoinsFlyItOpensAgainWithoutThem) {
  WatchARewardUntilItsCoinsFly();
  if (HasFatalFailure())
    return;
  ASSERT_NE(Active("CoinFly"), nullptr) << "the reward's coins do not fly";
  Click("ButtonCloseCoinOffer");
  ASSERT_EQ(Active("CoinOfferPanel"), nullptr);

  Click("ButtonCoins");
  ASSERT_NE(Active("CoinOfferPanel"), nullptr);
  world.Frames(300);
  EXPECT_EQ(Active("CoinFly"), nullptr) << "coins with no ad watched";
  EXPECT_NE(Active("CoinOfferPanel"), nullptr) << "the offer closed by itself";
}

// A second ad watched while the first reward's coins fly pays too: its coins start again from
// the first, and the offer closes when they have flown.
TEST_F(CoinOfferOverTheFake, ASecondAdWatchedDuringTheFlightFliesItsCoinsFromTheStart) {
  WatchARewardUntilItsCoinsFly();
  if (HasFatalFailure())
    return;
  const engine::SceneObject* fly = Active("CoinFly");
  ASSERT_NE(fly, nullptr);
  const auto* coins = fly->GetComponent<game::UICoinFlyAnim>();
  ASSERT_GE(coins->num, 2) << "the coins did not start appearing";

  world.Frames(3);  // the next rewarded ad loads
  Click("ButtonWatchAd");
  ASSERT_NE(fake->Showing(), nullptr) << "no second ad";
  fake->EarnReward();
  fake->CloseShowing();
  world.Frames(1);
  EXPECT_EQ(coins->num, 0) << "the second reward's coins did not start from the first";
  EXPECT_NE(Active("CoinOfferPanel"), nullptr);
  for (int i = 0; i < 600 && Active("CoinOfferPanel"); ++i)
    world.Frames(1);
  EXPECT_EQ(Active("CoinOfferPanel"), nullptr) << "the offer never closed";
  EXPECT_EQ(Active("CoinFly"), nullptr);
}

}  // namespace
}  // namespace gametest
