// The more-games strip and video over a real catalogue server: this game is left out of the
// shuffle, and a press logs the "ad_" event and opens the store page (recorded, not launched).

#include <gtest/gtest.h>

#include <set>

#include "PromoWorld.h"
#include "engine/core/Engine.h"
#include "engine/sdk/fake/FakeAnalytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/video/VideoPlayer.h"
#include "game/platform/RecordingStoreLauncher.h"
#include "game/promo/MoreGamesManager.h"
#include "game/promo/MoreGamesVideo.h"
#include "game/scenes/SceneKit.h"

namespace {

using promotest::Catalogue;
using promotest::PngBytes;
using promotest::PromoWorld;

class MoreGamesPanelTest : public ::testing::Test {
 protected:
  MoreGamesPanelTest() {
    analytics = &w.world.Engine().AddAs<engine::Analytics>(
        std::make_unique<engine::FakeAnalytics>(w.world.Engine()));
    auto recording = std::make_unique<game::RecordingStoreLauncher>();
    launcher = recording.get();
    w.world.Engine().Provide<game::StoreLauncher>(std::move(recording));
  }

  // The client and a closed panel with a strip and a video view.
  void Start() {
    w.Start([this](engine::Scene& scene) {
      engine::SceneObject& canvas = game::kit::MakeCanvas(scene, "Canvas", 0);
      panel = &game::kit::MakeStretch(canvas, "MoreGamesPanel");
      engine::SceneObject& strip =
          game::kit::MakeRect(*panel, "Strip", game::kit::CENTER, {0, 0}, {600, 120});
      auto& scroll = strip.AddComponent<engine::ScrollRect>();
      engine::SceneObject& content = strip.CreateChild("Content");
      auto& contentRect = content.AddComponent<engine::RectTransform>();
      scroll.content = &contentRect;
      manager = &strip.AddComponent<game::MoreGamesManager>();
      manager->m_scrollRect = &scroll;
      manager->m_listContent = &content;
      engine::SceneObject& icon =
          game::kit::MakeButton(strip, "Icon", nullptr, game::kit::CENTER, {0, 0}, {100, 100});
      icon.SetActive(false);
      manager->m_iconTemplate = &icon;
      engine::SceneObject& videoObject =
          game::kit::MakeRect(*panel, "MoreGamesVideo", game::kit::CENTER, {0, 200}, {320, 180});
      auto& player = videoObject.AddComponent<engine::VideoPlayer>();
      auto& display = videoObject.AddComponent<engine::RawImage>();
      video = &videoObject.AddComponent<game::MoreGamesVideo>();
      video->m_video = &player;
      video->m_videoRenderImg = &display;
      panel->SetActive(false);
    });
  }

  void Serve(bool withOwnGame) {
    std::vector<std::pair<std::string, std::string>> games{
        {"imgs/jellyjump.png", "videos/jellyjump.mp4"},
        {"imgs/paperplane.png", ""},
        {"imgs/fruitstack.png", ""}};
    if (withOwnGame)
      games.push_back({"imgs/bossdash.png", "videos/bossdash.mp4"});
    w.Serve("jsons/android.json", Catalogue(4, games));
    for (const auto& g : games)
      w.Serve(g.first, PngBytes(6));
    w.Serve("videos/jellyjump.mp4", "bytes");
  }

  std::size_t OpenAndWaitForIcons(std::size_t expected) {
    panel->SetActive(true);
    w.RunUntil([&] { return manager->RanArr().size() >= expected; });
    w.Frames(5);
    return manager->RanArr().size();
  }

  PromoWorld w;
  engine::FakeAnalytics* analytics = nullptr;
  game::RecordingStoreLauncher* launcher = nullptr;
  engine::SceneObject* panel = nullptr;
  game::MoreGamesManager* manager = nullptr;
  game::MoreGamesVideo* video = nullptr;
};

class MoreGamesShuffleTest : public MoreGamesPanelTest,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(MoreGamesShuffleTest, TheStripShowsEveryOtherGameAndLeavesThisGameOut) {
  Serve(GetParam());
  Start();
  ASSERT_TRUE(w.RunUntil([&] { return game::MoreGamesSever::instance()->data().has_value(); }));
  EXPECT_EQ(OpenAndWaitForIcons(3), 3u);
  std::set<std::string> names;
  for (const game::GameItem& item : manager->RanList())
    names.insert(item.name);
  EXPECT_EQ(names, (std::set<std::string>{"jellyjump", "paperplane", "fruitstack"}));
  panel->SetActive(false);
  EXPECT_TRUE(manager->RanArr().empty());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutThisGame, MoreGamesShuffleTest, ::testing::Bool());

TEST_F(MoreGamesPanelTest, AnIconPressLogsTheAdEventAndOpensTheStorePage) {
  Serve(true);
  Start();
  ASSERT_EQ(OpenAndWaitForIcons(3), 3u);
  engine::SceneObject* first = manager->RanArr().front().Get();
  ASSERT_NE(first, nullptr);
  first->GetComponent<engine::Button>()->onClick.Invoke();

  const int index = std::stoi(first->Name().substr(std::string("MoreGamesIcon").size()));
  const game::GameItem& item = manager->RanList()[static_cast<std::size_t>(index)];
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0], "ad_" + item.name + ".png");
  ASSERT_FALSE(launcher->intents.empty());
  EXPECT_EQ(launcher->intents[0].data, "market://details?id=" + item.id);
  EXPECT_EQ(launcher->intents[0].packageName, "com.android.vending");
  // No store app answers in this run, so the web page is tried next.
  EXPECT_EQ(launcher->intents.back().data,
            "https://play.google.com/store/apps/details?id=" + item.id);
}

TEST_F(MoreGamesPanelTest, AVideoPressLogsTheVideoFileAndOpensItsGame) {
  Serve(true);
  Start();
  video->OnClick();  // nothing loaded yet: nothing happens
  EXPECT_TRUE(launcher->intents.empty());
  panel->SetActive(true);
  ASSERT_TRUE(w.RunUntil([&] { return video->Id().has_value(); }));
  video->OnClick();
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0], "ad_jellyjump.mp4");
  ASSERT_FALSE(launcher->intents.empty());
  EXPECT_EQ(launcher->intents[0].data, "market://details?id=com.example.jellyjump");
}

}  // namespace
