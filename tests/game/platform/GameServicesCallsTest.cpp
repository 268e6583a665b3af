// The game controller's calls into the platform services, with every SDK faked: sign-in and score
// reports by platform, the leaderboard and review screens and the rule that a return from them
// never reaches the ad service, the level start's preload and event, and the per-frame counter.

#include <gtest/gtest.h>

#include "../support/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/fake/FakeAdvertising.h"
#include "engine/sdk/fake/FakeAnalytics.h"
#include "engine/sdk/fake/FakeConsent.h"
#include "engine/sdk/fake/FakeGameServices.h"
#include "engine/sdk/fake/FakeReview.h"
#include "game/ads/AdsManager.h"
#include "game/platform/InAppReview.h"
#include "game/platform/StoreKitMgr.h"
#include "game/shell/Game.h"

namespace gametest {
namespace {

using engine::Platform;

// Runs the game controller through whole frames with faked ad, analytics, consent, review and game
// services, and judges it by the calls those fakes leave in the engine's log. The fixture puts the
// fakes into the engine before any scene loads, so they are in place when the controller launches.
// Most tests call Launch first, then change the platform or a fake's answer, act on the controller
// and compare counts. The log keeps the launch's calls too, so a test that repeats an action takes
// the difference from an earlier count.
class GameServicesCallsTest : public ::testing::Test {
 protected:
  // Every initialiser uses world, so world must stay declared ahead of the references: members are
  // built in declaration order. The fakes are handed over to the engine, and the references stay
  // good only as long as world lives.
  explicit GameServicesCallsTest(Platform platform = Platform::Android)
      : services(world.Engine().AddAs<engine::GameServices>(
            std::make_unique<engine::FakeGameServices>(world.Engine()))),
        ads(world.Engine().AddAs<engine::Advertising>(
            std::make_unique<engine::FakeAdvertising>(world.Engine()))),
        consent(world.Engine().AddAs<engine::ConsentService>(
            std::make_unique<engine::FakeConsent>(world.Engine()))),
        analytics(world.Engine().AddAs<engine::Analytics>(
            std::make_unique<engine::FakeAnalytics>(world.Engine()))),
        review(world.Engine().AddAs<engine::ReviewService>(
            std::make_unique<engine::FakeReview>(world.Engine()))) {
    SetPlatform(platform);
  }

  void SetPlatform(Platform platform) {
    world.Engine().Find<engine::Device>()->SetPlatform(platform);
  }
  // The start-up scene's controller with its review script; runs its launch.
  game::Game& Launch() {
    // The setup callback stores the controller's address in the fixture, so the tests can reach a
    // component that belongs to the scene.
    world.LoadScene("Boot", [this](engine::Scene& scene) {
      engine::SceneObject& object = scene.CreateObject("Game");
      game = &object.AddComponent<game::Game>();
      object.AddComponent<game::InAppReview>();
    });
    // Tests count the launch's calls as soon as this returns, so these frames must be enough for
    // the launch to have made them.
    world.Frames(4);
    return *game;
  }
  // Totals over this world's log, the launch's own calls included.
  std::size_t Count(const char* service, const char* call) const {
    return engine::SdkCallLog::Of(world.Engine()).Count(service, call);
  }
  game::AdsManager& Ads() { return game::AdsManager::Of(world.Engine()); }
  // Goes to the background and back, as a phone does around a native screen.
  void AwayAndBack() {
    // A frame follows each change, so what the pause or the return sets going has run before the
    // caller looks.
    world.Engine().Suspend(true);
    world.Frames(1);
    world.Engine().Suspend(false);
    world.Frames(1);
  }

  // Mutable because Count is const and still has to reach the engine through it.
  mutable TestWorld world;
  engine::FakeGameServices& services;
  engine::FakeAdvertising& ads;
  engine::FakeConsent& consent;
  engine::FakeAnalytics& analytics;
  engine::FakeReview& review;
  // Null until Launch has run; the scene owns the component.
  game::Game* game = nullptr;
};

TEST_F(GameServicesCallsTest, LaunchActivatesSignsInOnPhonesAndStartsAnalyticsAndAds) {
  struct Case {
    Platform platform;
    std::size_t signIns;
  };
  for (const Case& c :
       {Case{Platform::Android, 1}, Case{Platform::IOS, 1}, Case{Platform::Other, 0}}) {
    // Sign-in happens during the launch, so each platform needs its own world with the platform
    // set before the scene loads.
    TestWorld fresh;
    auto& fake = fresh.Engine().AddAs<engine::GameServices>(
        std::make_unique<engine::FakeGameServices>(fresh.Engine()));
    fresh.Engine().Find<engine::Device>()->SetPlatform(c.platform);
    fresh.LoadScene("Boot", [](engine::Scene& scene) {
      scene.CreateObject("Game").AddComponent<game::Game>();
    });
    fresh.Frames(2);
    // Activation is expected on every platform, even on Other, where no sign-in follows.
    EXPECT_EQ(fake.Calls().Count("gameServices", "Activate"), 1u);
    EXPECT_EQ(fake.Calls().Count("gameServices", "SignIn"), c.signIns);
  }

  Launch();
  // From here on the fixture's own world is meant, on Android; the worlds of the loop had logs of
  // their own.
  EXPECT_EQ(Count("analytics", "CheckAndFixDependencies"), 1u);
  EXPECT_EQ(Count("consent", "RequestConsentInfoUpdate"), 1u);
  EXPECT_EQ(Count("ads", "Initialize"), 1u) << "the ads start whatever the consent outcome";
  EXPECT_TRUE(Ads().isAuthorizedConsent()) << "the launch passes true";
  EXPECT_NE(world.Engine().Scenes().FindActiveObject("StoreKitMgr"), nullptr);
}

TEST_F(GameServicesCallsTest, InitNativeUnsubscribesItselfFromTheTrackingAnswer) {
  game::Game& controller = Launch();
  game::StoreKitMgr& bridge = game::StoreKitMgr::Instance(world.Engine());
  // InitNative is bound to the bridge by hand here, so the test can give the answer itself and
  // needs no iOS device.
  bridge.AddOnAuthorizationRequestDone(
      game::StoreKitMgr::AppTrackingTransparencyDelegate::Bind<&game::Game::InitNative>(
          &controller));
  // InitNative takes its handler out while this very answer is being delivered, so the bridge must
  // cope with its list changing during the call.
  bridge.OnAppAuthorizationRequestDone("false");
  EXPECT_EQ(bridge.OnAuthorizationRequestDoneCount(), 0u);
  // The launch leaves this true, so false shows that the answer was passed on to the ads.
  EXPECT_FALSE(Ads().isAuthorizedConsent());
}

TEST_F(GameServicesCallsTest, ReportScoreOnlyOnPhonesWithASignedInPlayer) {
  struct Case {
    Platform platform;
    bool signedIn;
    std::size_t reports;
  };
  // The last case has a signed-in player on another platform, so only the platform can be what
  // stops the report.
  const Case cases[] = {{Platform::Android, true, 1},
                        {Platform::IOS, true, 1},
                        {Platform::Android, false, 0},
                        {Platform::IOS, false, 0},
                        {Platform::Other, true, 0}};
  game::Game& controller = Launch();
  for (const Case& c : cases) {
    SetPlatform(c.platform);
    services.signedIn = c.signedIn;
    // The log grows over all cases; only the difference belongs to this one.
    const std::size_t before = Count("gameServices", "ReportScore");
    // 5000000000 is above 4294967295, the largest unsigned 32-bit value. Cut to 32 bits it would
    // arrive as 705032704.
    controller.ReportScore(5000000000LL, "board");
    EXPECT_EQ(Count("gameServices", "ReportScore") - before, c.reports);
  }
  const auto reports = services.Calls().Find("gameServices", "ReportScore");
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().args, (std::vector<std::string>{"5000000000", "board"}))
      << "the score stays 64-bit";
}

TEST_F(GameServicesCallsTest, LeaderboardOpensOnlyOnPhonesAndReviewSetsTheFlagEverywhere) {
  game::Game& controller = Launch();
  // Changed after the launch, which shows that the platform is looked up when the leaderboard is
  // asked for.
  SetPlatform(Platform::Other);
  controller.ShowLeaderboard();
  EXPECT_EQ(Count("gameServices", "ShowLeaderboards"), 0u);
  EXPECT_FALSE(controller.isShowNativeView);

  controller.ShowReview();
  EXPECT_TRUE(controller.isShowNativeView);
  // The review is a routine spread over frames: the flow is requested first and launched once the
  // request is answered.
  world.Frames(4);
  EXPECT_EQ(Count("review", "RequestReviewFlow"), 1u);
  EXPECT_EQ(Count("review", "LaunchReviewFlow"), 1u);

  SetPlatform(Platform::Android);
  // No return from the background has cleared the flag, so it is reset by hand; the true below can
  // then only come from the leaderboard.
  controller.isShowNativeView = false;
  controller.ShowLeaderboard();
  EXPECT_EQ(Count("gameServices", "ShowLeaderboards"), 1u);
  EXPECT_TRUE(controller.isShowNativeView);
}

TEST_F(GameServicesCallsTest, ReturnFromANativeScreenNeverShowsTheAppOpenAd) {
  game::Game& controller = Launch();
  // An app-open ad must be there and allowed to show. Otherwise its absence after a return would
  // prove nothing.
  ASSERT_NE(Ads().sad(), nullptr);
  // A level has ended once: the interstitial asked for lets the app-open ad show from now on.
  Ads().ShowInterstitial(25);
  ASSERT_TRUE(Ads().canShowSplash());

  using Open = void (game::Game::*)();
  // Both screens go through the same controller in turn, so the second pass also shows that the
  // flag can be set again after a return cleared it.
  for (Open open : {static_cast<Open>(&game::Game::ShowLeaderboard),
                    static_cast<Open>(&game::Game::ShowReview)}) {
    (controller.*open)();
    ASSERT_TRUE(controller.isShowNativeView);
    AwayAndBack();
    EXPECT_FALSE(controller.isShowNativeView) << "cleared by the return";
    EXPECT_EQ(ads.Showing(), nullptr) << "the ad service was not told";
  }

  // The next trip away reaches the ad service again.
  AwayAndBack();
  // This is the counterpart of the loop: the ad was able to show all along, and only the flag kept
  // it back.
  ASSERT_NE(ads.Showing(), nullptr);
  EXPECT_EQ(ads.Showing()->Format(), engine::AdFormat::AppOpen);
}

TEST_F(GameServicesCallsTest, LevelStartPreloadsAnInterstitialAndLogsItsEvent) {
  game::Game& controller = Launch();
  controller.gameLevel = 3;
  controller.CreateLevel();
  // No frame runs between the two calls. The second logs its event again but must not start
  // another load.
  controller.CreateLevel();
  EXPECT_EQ(ads.LoadCount(engine::AdFormat::Interstitial), 1) << "one load at a time";
  EXPECT_EQ(analytics.Events(), (std::vector<std::string>{"game_3", "game_3"}));
}

TEST_F(GameServicesCallsTest, EveryFrameAdvancesTheAdCounter) {
  Launch();
  ASSERT_NE(Ads().sad(), nullptr);
  // An app-open ad opens and closes: the close sets the counter to 2.
  Ads().ShowSad();
  world.Frames(1);
  ASSERT_EQ(Ads().adState(), 1);
  ads.CloseShowing();
  ASSERT_EQ(Ads().adState(), 2);
  world.Frames(1);
  EXPECT_EQ(Ads().adState(), 3);
  // Counting on from 3, 48 more frames would give 51, so reading 0 means the counter was reset on
  // the way.
  world.Frames(48);
  EXPECT_EQ(Ads().adState(), 0);
}

}  // namespace
}  // namespace gametest
