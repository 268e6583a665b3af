// The more-games strip and video over a real catalogue server: this game is left out of the
// shuffle, and a press logs the "ad_" event and opens the store page (recorded, not launched).

#include <gtest/gtest.h>

#include <set>
#include <string>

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
#include "game/scenekit/SceneKit.h"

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

INSTANTIATE_TEST_SUITE_P(WithAndWithoutThisGame, MoreGamesShuffleTest, ::testing::Bool(),
                         [](const auto& info) {
                           return std::string(info.param ? "WithThisGame" : "WithoutThisGame");
                         });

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

// An icon fetched for an earlier opening that arrives after the panel closed is dropped: the strip
// stays empty while closed and the next opening shows each game once.
TEST_F(MoreGamesPanelTest, IconsArrivingAfterThePanelClosedAreDropped) {
  Serve(false);
  Start();
  ASSERT_EQ(OpenAndWaitForIcons(3), 3u);
  panel->SetActive(false);
  // The cached icons are gone, so the next opening fetches them from the server.
  std::filesystem::remove_all(w.Data("MoreGamesImgs"));
  std::filesystem::create_directories(w.Data("MoreGamesImgs"));
  const int before = w.CountRequests("imgs/jellyjump.png") +
                     w.CountRequests("imgs/paperplane.png") +
                     w.CountRequests("imgs/fruitstack.png");
  panel->SetActive(true);
  panel->SetActive(false);
  ASSERT_TRUE(w.RunUntil([&] {
    return w.CountRequests("imgs/jellyjump.png") + w.CountRequests("imgs/paperplane.png") +
               w.CountRequests("imgs/fruitstack.png") ==
           before + 3;
  }));
  w.Frames(20);
  EXPECT_TRUE(manager->RanArr().empty()) << "icons were added to the closed panel";
  EXPECT_EQ(OpenAndWaitForIcons(3), 3u) << "the late icons were added twice";
}

// The arrows scroll the strip only toward an end it has not reached.
struct ArrowCase {
  float position;  // the strip's normalised horizontal position
  int dir;
  bool scrolls;
};

class MoreGamesArrowTest : public MoreGamesPanelTest,
                           public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(MoreGamesArrowTest, ScrollsOnlyTowardAnEndNotReached) {
  const ArrowCase& c = GetParam();
  Serve(false);
  Start();
  ASSERT_EQ(OpenAndWaitForIcons(3), 3u);
  engine::ScrollRect& scroll = *manager->m_scrollRect;
  // Far wider than the strip, so every position can be reached.
  scroll.content->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 5000.0f);
  w.Frames(1);
  scroll.SetNormalizedPosition(c.position);
  scroll.SetVelocity({0.0f, 0.0f});
  manager->OnScrollViewDown(c.dir);
  w.Frames(1);
  const float v = scroll.Velocity().x;
  manager->OnScrollViewUp();
  if (c.scrolls) {
    EXPECT_GT(v * static_cast<float>(c.dir), 500.0f) << "position " << c.position;
  } else {
    EXPECT_EQ(v, 0.0f) << "position " << c.position;
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, MoreGamesArrowTest,
                         ::testing::Values(ArrowCase{0.5f, -1, true}, ArrowCase{0.5f, 1, true},
                                           ArrowCase{1.0f, -1, false}, ArrowCase{0.0f, 1, false},
                                           ArrowCase{1.0f, 1, true}, ArrowCase{0.0f, -1, true}),
                         [](const auto& info) {
                           const float p = info.param.position;
                           return std::string(p <= 0.0f   ? "AtTheStart"
                                              : p >= 1.0f ? "AtTheEnd"
                                                          : "InTheMiddle") +
                                  (info.param.dir < 0 ? "ScrollingBack" : "ScrollingOn");
                         });

TEST_F(MoreGamesPanelTest, ACompleteVideoThatDoesNotPlayIsFetchedAgain) {
  Serve(false);  // the served video is a few bytes that are no video
  Start();
  panel->SetActive(true);
  ASSERT_TRUE(w.RunUntil([&] { return video->Id().has_value(); }));
  w.Frames(3);
  EXPECT_TRUE(video->m_video->HasFailed());
  EXPECT_EQ(w.Settings().GetInt("jellyjump.mp4", -1), 0) << "still counted as done";
  EXPECT_FALSE(std::filesystem::exists(w.Data("MoreGamesVideos/jellyjump.mp4")));
  // Closing the panel asks for the next video; the only one is fetched again.
  panel->SetActive(false);
  ASSERT_TRUE(w.RunUntil([&] { return w.CountRequests("videos/jellyjump.mp4") == 2; }));
  ASSERT_TRUE(w.RunUntil([&] { return !game::MoreGamesSever::instance()->IsVideoLoading(); }));
  EXPECT_EQ(w.Settings().GetInt("jellyjump.mp4", 0), 1);
}

}  // namespace
