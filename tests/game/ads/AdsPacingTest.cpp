// The ad formats and their pacing, against the fake advertising SDK: the interstitial gap, the
// full-screen state counter, the app-open ad on return, the sound while an ad is open, the reward
// paid once, and the empty rewarded and banner placements.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdsTestFixture.h"
#include "engine/core/Log.h"

namespace gametest {
namespace {

using engine::AdFormat;

class AdsPacingTest : public AdsTestFixture {};

struct GapCase {
  double secondsAfter;
  bool shows;
};

// Each shown interstitial stays open half a minute before it is closed, so the gap can only be
// right when it is counted from the close, not from the show.
TEST_F(AdsPacingTest, InterstitialWaitsTheGapAfterTheStartAndAfterTheLastClose) {
  const GapCase cases[] = {{0.0, false},  {24.9, false}, {25.0, true},
                           {24.9, false}, {25.0, true},  {40.0, true}};
  constexpr double OPEN_SECONDS = 30.0;
  StartAds();
  double lastClose = 0.0;  // The SDK start counts as the last close for the first interstitial.
  for (const GapCase& c : cases) {
    SCOPED_TRACE("seconds after the last close: " + std::to_string(c.secondsAfter));
    LoadInterstitial();
    SetClock(lastClose + c.secondsAfter);
    manager.ShowInterstitial(25);
    Frames(1);
    EXPECT_EQ(ads.Showing() != nullptr, c.shows);
    if (ads.Showing()) {
      SetClock(ClockSeconds() + OPEN_SECONDS);
      ads.CloseShowing();
      lastClose = ClockSeconds();
      EXPECT_EQ(manager.iad(), nullptr) << "a closed interstitial is dropped";
    }
  }
}

TEST_F(AdsPacingTest, InterstitialWithoutAnAdStartsALoadAndStillAllowsTheAppOpenAd) {
  StartAds();
  EXPECT_FALSE(manager.canShowSplash());
  manager.ShowInterstitial(25);
  EXPECT_TRUE(manager.canShowSplash());
  EXPECT_EQ(ads.LoadCount(AdFormat::Interstitial), 1);
  EXPECT_TRUE(manager.isIadLoading());
  // A second request while loading does not start another load.
  manager.ShowInterstitial(25);
  manager.LoadIad();
  EXPECT_EQ(ads.LoadCount(AdFormat::Interstitial), 1);
  Frames(1);
  EXPECT_FALSE(manager.isIadLoading());
  EXPECT_NE(manager.iad(), nullptr);
  EXPECT_EQ(ads.Showing(), nullptr);
}

TEST_F(AdsPacingTest, InterstitialTheSdkCannotShowIsNeitherShownNorReplaced) {
  StartAds();
  LoadInterstitial();
  ads.SetCanShow(*manager.iad(), false);
  SetClock(100.0);
  manager.ShowInterstitial(25);
  manager.LoadIad();
  Frames(1);
  EXPECT_EQ(ads.Showing(), nullptr);
  EXPECT_EQ(ads.LoadCount(AdFormat::Interstitial), 1);
  EXPECT_FALSE(manager.iad()->IsDestroyed());
}

TEST_F(AdsPacingTest, FailedInterstitialLoadsLeaveNothingAndTheNextTriggerTriesAgain) {
  StartAds();
  for (auto answer : {engine::FakeAnswer::Fail("offline"), engine::FakeAnswer::Empty()}) {
    ads.SetLoadAnswer(AdFormat::Interstitial, answer);
    manager.LoadIad();
    Frames(1);
    EXPECT_EQ(manager.iad(), nullptr);
    EXPECT_FALSE(manager.isIadLoading());
  }
  EXPECT_EQ(ads.LoadCount(AdFormat::Interstitial), 2);
}

TEST_F(AdsPacingTest, EveryFailedLoadIsLoggedInOneLine) {
  StartAds();
  ads.SetLoadAnswer(AdFormat::Interstitial, engine::FakeAnswer::Fail("offline"));
  ads.SetLoadAnswer(AdFormat::AppOpen, engine::FakeAnswer::Fail("no network"));
  engine::LogCapture log;
  manager.ShowInterstitial(25);  // loads an interstitial and allows app-open ads
  Frames(1);
  EXPECT_EQ(log.Count("the interstitial ad did not load"), 1u);
  EXPECT_TRUE(log.Contains("offline"));
  // The app-open ad shown on return is replaced when it closes; that load fails.
  manager.OnAppActive(false);
  Frames(1);
  ASSERT_NE(ads.Showing(), nullptr);
  ads.CloseShowing();
  Frames(1);
  EXPECT_EQ(log.Count("the app-open ad did not load"), 1u);
  EXPECT_TRUE(log.Contains("no network"));
  ads.SetLoadAnswer(AdFormat::Interstitial, engine::FakeAnswer::Empty());
  manager.LoadIad();
  Frames(1);
  EXPECT_EQ(log.Count("the interstitial ad did not load"), 2u) << "an empty answer too";
}

TEST_F(AdsPacingTest, AdStateCountsFortyNineFramesAfterACloseAndASecondCloseRestartsIt) {
  StartAds();
  LoadInterstitial();
  SetClock(30.0);
  ShowAndOpenInterstitial();
  for (int i = 0; i < 5; ++i)
    manager.Update();
  EXPECT_EQ(manager.adState(), 1) << "an open ad holds the state until it closes";

  ads.CloseShowing();
  EXPECT_EQ(manager.adState(), 2);
  manager.Update();
  EXPECT_EQ(manager.adState(), 3);
  for (int i = 0; i < 10; ++i)
    manager.Update();
  EXPECT_EQ(manager.adState(), 13);

  // Another full-screen ad closes during the count: it starts again at 2.
  LoadInterstitial();
  SetClock(60.0);
  manager.ShowInterstitial(25);
  Frames(1);
  ASSERT_NE(ads.Showing(), nullptr);
  EXPECT_EQ(manager.adState(), 1);
  ads.CloseShowing();
  EXPECT_EQ(manager.adState(), 2);
  for (int i = 0; i < 48; ++i)
    manager.Update();
  EXPECT_EQ(manager.adState(), 50);
  manager.Update();
  EXPECT_EQ(manager.adState(), 0) << "back to 0 on the 49th frame";
  manager.Update();
  EXPECT_EQ(manager.adState(), 0);
}

TEST_F(AdsPacingTest, SoundIsSilencedWhileAFullScreenAdIsOpen) {
  StartAds();
  LoadInterstitial();
  SetClock(30.0);
  ShowAndOpenInterstitial();
  EXPECT_EQ(ListenerVolume(), 0.0f);
  ads.CloseShowing();
  EXPECT_EQ(ListenerVolume(), 1.0f);
  EXPECT_EQ(ads.VolumeCalls(), (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(AdsPacingTest, NoAppOpenAdBeforeTheFirstInterstitialRequest) {
  StartAds();
  const int loadsBefore = ads.LoadCount(AdFormat::AppOpen);
  manager.OnAppActive(true);
  manager.OnAppActive(false);
  Frames(2);
  EXPECT_EQ(ads.Showing(), nullptr);
  EXPECT_EQ(ads.LoadCount(AdFormat::AppOpen), loadsBefore) << "not even a load";
}

struct ReturnCase {
  const char* name;
  double hoursAfterLoad;
  bool shows;
};

TEST_F(AdsPacingTest, AppOpenAdOnReturnExpiresFourHoursAfterItsLoad) {
  const ReturnCase cases[] = {{"fresh", 0.0, true},
                              {"just before", 3.999, true},
                              {"at 4 h", 4.0, false},
                              {"old", 9.0, false}};
  StartAds();
  manager.ShowInterstitial(25);  // The first level end allows app-open ads from now on.
  double clock = 0.0;
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an app-open ad loaded at the current clock.
    ASSERT_NE(manager.sad(), nullptr);
    const engine::FullScreenAd* loaded = manager.sad().get();
    const int loadsBefore = ads.LoadCount(AdFormat::AppOpen);

    clock += c.hoursAfterLoad * 3600.0;
    SetClock(clock);
    manager.OnAppActive(false);
    Frames(1);
    EXPECT_EQ(ads.Showing() != nullptr, c.shows);
    if (c.shows) {
      EXPECT_EQ(ads.Showing(), loaded);
      ads.CloseShowing();
      for (int i = 0; i < 49; ++i)
        manager.Update();
    } else {
      EXPECT_TRUE(loaded->IsDestroyed()) << "an expired ad is released";
    }
    EXPECT_EQ(ads.LoadCount(AdFormat::AppOpen), loadsBefore + 1) << "and replaced";
    Frames(1);
  }
}

TEST_F(AdsPacingTest, NothingOnReturnWhileAnAdIsOpenOrWithinFortyNineFramesOfAClose) {
  StartAds();
  LoadInterstitial();
  SetClock(30.0);
  ShowAndOpenInterstitial();
  // The interstitial took the screen: a phone sends the app to the background and back.
  manager.OnAppActive(true);
  manager.OnAppActive(false);
  Frames(1);
  EXPECT_EQ(ads.Showing()->Format(), AdFormat::Interstitial);

  ads.CloseShowing();
  for (int frame = 1; frame <= 49; ++frame) {
    manager.OnAppActive(false);
    Frames(1);
    ASSERT_EQ(ads.Showing(), nullptr) << "return " << frame << " frames after the close";
    manager.Update();
  }
  EXPECT_EQ(manager.adState(), 0);
  manager.OnAppActive(false);
  Frames(1);
  ASSERT_NE(ads.Showing(), nullptr);
  EXPECT_EQ(ads.Showing()->Format(), AdFormat::AppOpen);
}

TEST_F(AdsPacingTest, AppOpenAdClosedIsReplacedAtOnce) {
  StartAds();
  manager.ShowInterstitial(25);
  manager.OnAppActive(false);
  Frames(1);
  ASSERT_NE(ads.Showing(), nullptr);
  EXPECT_EQ(ListenerVolume(), 0.0f);
  const int loadsBefore = ads.LoadCount(AdFormat::AppOpen);
  engine::FullScreenAd* shown = ads.Showing();
  ads.CloseShowing();
  EXPECT_TRUE(shown->IsDestroyed());
  EXPECT_EQ(ListenerVolume(), 1.0f);
  EXPECT_EQ(ads.LoadCount(AdFormat::AppOpen), loadsBefore + 1);
  Frames(1);
  EXPECT_NE(manager.sad(), nullptr);
}

TEST_F(AdsPacingTest, AFailedSdkStartRequestsNoAppOpenAd) {
  ads.initAnswer = engine::FakeAnswer::Fail();
  consent.canRequestAds = true;
  manager.Init(true);
  Frames(3);
  EXPECT_FALSE(manager.isInitialized().has_value());
  EXPECT_EQ(ads.LoadCount(AdFormat::AppOpen), 0);
}

// A service that is gone (its engine is being torn down) hears nothing more: neither a load answer
// still on its way nor the events of an ad it held, which the SDK may raise later.
TEST_F(AdsPacingTest, AnswersAndEventsArrivingAfterTheServiceIsGoneAreDropped) {
  consent.canRequestAds = true;
  auto gone = std::make_unique<game::AdsManager>(world.Engine());
  gone->Init(true);
  Frames(3);
  ASSERT_NE(gone->sad(), nullptr);
  ads.SetLoadAnswer(AdFormat::Interstitial, engine::FakeAnswer::Fail("late"));
  gone->ShowInterstitial(25);  // an interstitial load on its way
  gone->ShowSad();             // the app-open ad shown, its opened event not yet raised
  const std::size_t volumeCalls = ads.VolumeCalls().size();
  engine::LogCapture log;
  gone.reset();
  Frames(1);
  ASSERT_NE(ads.Showing(), nullptr);
  ads.CloseShowing();
  Frames(1);
  EXPECT_EQ(log.Count("the interstitial ad did not load"), 0u) << "the answer reached it";
  EXPECT_EQ(ads.VolumeCalls().size(), volumeCalls) << "the ad's events reached it";
}

// The reward flow. The rewarded placement is empty, so the game never loads one; these tests hand
// the service an ad loaded straight from the fake SDK, held in its rewarded slot as a load holds
// it.
class RewardTest : public AdsTestFixture {
 protected:
  void GiveRewardedAd() {
    ads.LoadRewarded("test-rewarded", {}, [this](auto ad, auto) { manager.radSlot().Hold(ad); });
    Frames(1);
    ASSERT_NE(manager.rad(), nullptr);
  }
  void Show() {
    manager.ShowRewardAd(Record("reward"), Record("show"), Record("close"));
    Frames(1);
  }
  game::AdsManager::AdCallback Record(std::string what) {
    return game::AdsManager::AdCallback::From([this, what] { events.push_back(what); });
  }
  std::vector<std::string> events;
};

enum class Step { Earn, Close };

struct RewardCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

TEST_F(RewardTest, RewardIsPaidOnceWhicheverOfEarnAndCloseComesSecondAndNeverWithoutEarning) {
  const RewardCase cases[] = {
      {"earned, then closed", {Step::Earn, Step::Close}, {"show", "close", "reward"}},
      {"closed, then earned", {Step::Close, Step::Earn}, {"show", "close", "reward"}},
      {"closed without earning", {Step::Close}, {"show", "close"}},
      {"earned twice, then closed",
       {Step::Earn, Step::Earn, Step::Close},
       {"show", "close", "reward"}},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    GiveRewardedAd();
    Show();
    ASSERT_EQ(manager.adState(), 1);
    EXPECT_EQ(ListenerVolume(), 0.0f);
    for (Step step : c.steps) {
      if (step == Step::Earn) {
        ads.EarnReward();
      } else {
        ads.CloseShowing();
      }
    }
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(manager.adState(), 2);
    EXPECT_EQ(ListenerVolume(), 1.0f);
    EXPECT_EQ(manager.rad(), nullptr);
  }
}

TEST_F(RewardTest, ARewardedAdTheSdkCannotShowKeepsNoCallbacks) {
  GiveRewardedAd();
  ads.SetCanShow(*manager.rad(), false);
  EXPECT_FALSE(manager.IsRewardAdReady());
  manager.ShowRewardAd(Record("reward"));
  Frames(1);
  EXPECT_EQ(ads.Showing(), nullptr);
  EXPECT_FALSE(manager.onRewarded());
}

TEST_F(AdsPacingTest, EmptyRewardedAndBannerPlacementsRequestNothing) {
  StartAds();
  int loadedNotices = 0;
  manager.onRewardAdLoaded.Add(engine::Callback<void()>::From([&] { ++loadedNotices; }));
  EXPECT_FALSE(manager.IsRewardAdReady());
  manager.ShowRewardAd(game::AdsManager::AdCallback::From([] { FAIL() << "no reward"; }));
  manager.LoadBanner();
  manager.ShowBanner();
  manager.HideBanner();
  manager.RemoveBanner();
  Frames(3);
  EXPECT_EQ(ads.LoadCount(AdFormat::Rewarded), 0);
  EXPECT_EQ(ads.Calls().Count("ads", "CreateBanner"), 0u);
  EXPECT_EQ(ads.Calls().Count("ads", "LoadBanner"), 0u);
  EXPECT_FALSE(manager.isRadLoading());
  EXPECT_FALSE(manager.isBadLoading());
  EXPECT_EQ(manager.bad(), nullptr);
  EXPECT_EQ(loadedNotices, 0);
}

}  // namespace
}  // namespace gametest
