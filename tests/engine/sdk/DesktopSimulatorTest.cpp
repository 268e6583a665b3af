// The desktop simulators as a player meets them: a house ad that silences the game, sends it to
// the background and brings it back with sound on close; loads that follow the fill-rate setting;
// the consent dialog's answer kept for the next run; analytics events as JSON lines on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneScript.h"
#include "engine/core/StateWriter.h"
#include "engine/io/Files.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/desktop/DesktopAdvertising.h"
#include "engine/sdk/desktop/DesktopAnalytics.h"
#include "engine/sdk/desktop/DesktopConsent.h"
#include "engine/ui/Button.h"

namespace {

namespace fs = std::filesystem;

const engine::ProductIdentity PRODUCT{{"Test Game", "测试游戏"}, "com.example.testgame"};

// Remembers the suspend notices of the application.
class SuspendProbe : public engine::SceneScript {
  ENGINE_COMPONENT(SuspendProbe)
 public:
  SuspendProbe() = default;
  SuspendProbe(const SuspendProbe& other) = default;
  // Kept in order of arrival, so one comparison catches a missing, repeated or reversed notice.
  std::vector<bool> heard;
  void OnAppSuspend(bool paused) override { heard.push_back(paused); }
};

class DesktopSimulatorTest : public ::testing::Test {
 protected:
  // The random suffix keeps separate runs out of each other's files. The folder has to exist
  // before Build, which hands paths inside it to the settings store and to Files.
  DesktopSimulatorTest() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("bossdash-sdk-" + std::to_string(rd()));
    fs::create_directories(dir);
    Build();
  }
  ~DesktopSimulatorTest() override {
    // As a member the engine would be destroyed only after this body, so it is released by hand
    // first; otherwise its services would still be standing while their folder is deleted.
    engine_.reset();
    fs::remove_all(dir);
  }
  // A fresh engine over the same data folder: the next run of the game.
  void Build() {
    // The old engine goes before the new one is made, since a plain assignment would construct the
    // second while the first still held the same folder. References taken from the old engine are
    // dead after this, and services a test added itself must be added again.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->Provide(std::make_unique<engine::SettingsStore>(dir / "settings.db"));
    engine_->Provide(std::make_unique<engine::Files>(dir));
    engine_->Provide(std::make_unique<engine::StateSections>());
    engine_->Add(std::make_unique<engine::AudioSystem>(*engine_, engine::AudioOutput::Silent));
  }
  engine::Engine& E() { return *engine_; }
  // Advances game time in steps of 0.1 without waiting for real time. The sum of 0.1s is not
  // exact: after ten additions it is still just below 1, so Seconds(1.0) makes eleven steps while
  // Seconds(0.5) makes five.
  void Seconds(double seconds) {
    for (double t = 0; t < seconds; t += 0.1)
      E().Step(0.1);
  }
  // Returns null when there is no active object of that name, which is how the tests check that an
  // ad or dialog is gone.
  engine::Button* Find(const char* name) {
    engine::SceneObject* object = E().Scenes().FindActiveObject(name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }

  fs::path dir;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(DesktopSimulatorTest, HouseAdSilencesTheGameAndItsCloseButtonBringsItBack) {
  auto& ads = E().AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(E()));
  E().Scenes().Registry().Register("Probe", [](engine::Scene& scene) {
    scene.CreateObject("Probe").AddComponent<SuspendProbe>();
  });
  // Loaded before the ad is shown, so that the probe is there to hear both notices.
  E().Scenes().LoadSceneNow("Probe");
  auto* probe = E().Scenes().FindActiveObject("Probe")->GetComponent<SuspendProbe>();

  std::shared_ptr<engine::FullScreenAd> ad;
  ads.LoadInterstitial("placement", {}, [&ad](auto loaded, auto) { ad = loaded; });
  Seconds(0.5);
  EXPECT_EQ(ad, nullptr) << "a load takes a moment";
  // Five steps have passed without an answer; eleven more bring the total to about 1.6 seconds, by
  // which time the load must have delivered.
  Seconds(1.0);
  ASSERT_NE(ad, nullptr);
  int opened = 0;
  int closed = 0;
  // These handlers change the volume themselves, as a game would, so the volume checks below show
  // that SetListenerVolume reaches the AudioSystem and not that an ad mutes by itself.
  ad->opened.Add(engine::Callback<void()>::From([&] {
    ++opened;
    ads.SetListenerVolume(0.0f);
  }));
  ad->closed.Add(engine::Callback<void()>::From([&] {
    ++closed;
    ads.SetListenerVolume(1.0f);
  }));

  ASSERT_TRUE(ads.CanShow(*ad));
  ads.Show(*ad);
  Seconds(0.2);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(ads.CanShow(*ad)) << "an ad on screen is not shown again";
  EXPECT_EQ(E().Get<engine::AudioSystem>().ListenerVolume(), 0.0f);
  EXPECT_TRUE(E().IsSuspended());
  ASSERT_NE(Find("ButtonCloseAd"), nullptr);

  // Raises the click directly, without a pointer press. The engine is suspended at this point, so
  // closing has to work while the game is paused.
  Find("ButtonCloseAd")->onClick.Invoke();
  Seconds(0.2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Find("ButtonCloseAd"), nullptr);
  EXPECT_FALSE(E().IsSuspended());
  EXPECT_EQ(E().Get<engine::AudioSystem>().ListenerVolume(), 1.0f);
  EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
}

// The game stays covered from the show to the close, whatever returns the window reports in
// between (a restore from minimised under the ad).
TEST_F(DesktopSimulatorTest, AHouseAdCoversTheGameUntilItsCloseThroughAWindowsReturn) {
  auto& ads = E().AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(E()));
  std::shared_ptr<engine::FullScreenAd> ad;
  ads.LoadInterstitial("placement", {}, [&ad](auto loaded, auto) { ad = loaded; });
  Seconds(1.5);
  ASSERT_NE(ad, nullptr);
  ads.Show(*ad);
  Seconds(0.2);
  EXPECT_TRUE(E().IsCovered());
  E().Suspend(false);
  Seconds(0.2);
  EXPECT_TRUE(E().IsAway()) << "the game ran under the ad";
  ASSERT_NE(Find("ButtonCloseAd"), nullptr);
  Find("ButtonCloseAd")->onClick.Invoke();
  EXPECT_FALSE(E().IsCovered());
  Seconds(0.2);
  EXPECT_FALSE(E().IsAway());
}

// A rewarded house ad pays for three seconds watched: seconds with the window out of focus, when
// the player looks at another window, do not count.
TEST_F(DesktopSimulatorTest, ARewardedHouseAdPaysForThreeSecondsWatchedInFocus) {
  auto& ads = E().AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(E()));
  std::shared_ptr<engine::FullScreenAd> ad;
  ads.LoadRewarded("placement", {}, [&ad](auto loaded, auto) { ad = loaded; });
  Seconds(1.5);
  ASSERT_NE(ad, nullptr);
  int paid = 0;
  ads.ShowRewarded(*ad, [&paid](const engine::Reward&) { ++paid; });
  Seconds(1.0);
  E().SetFocused(false);
  Seconds(5.0);
  EXPECT_EQ(paid, 0) << "paid for seconds nobody watched";
  E().SetFocused(true);
  Seconds(1.5);
  EXPECT_EQ(paid, 0);
  Seconds(0.6);
  EXPECT_EQ(paid, 1);
  Seconds(3.0);
  EXPECT_EQ(paid, 1) << "paid twice";
}

TEST_F(DesktopSimulatorTest, AClosedAdWhoseHandleTheGameDroppedStillRaisesClosedAlive) {
  auto& ads = E().AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(E()));
  std::shared_ptr<engine::FullScreenAd> ad;
  ads.LoadInterstitial("placement", {}, [&ad](auto loaded, auto) { ad = loaded; });
  Seconds(1.5);
  ASSERT_NE(ad, nullptr);
  // A weak pointer watches without owning; a second shared_ptr here would keep the ad alive and
  // make the checks below meaningless.
  const std::weak_ptr<engine::FullScreenAd> watch = ad;
  int closed = 0;
  bool aliveWhenClosed = false;
  ad->closed.Add(engine::Callback<void()>::From([&] {
    ++closed;
    aliveWhenClosed = !watch.expired();
  }));
  // Show gets a plain reference, so the ad can survive the reset below only if the simulator keeps
  // an owner of its own.
  ads.Show(*ad);
  Seconds(0.2);
  ad.reset();  // the game keeps no handle while the ad is on screen
  ASSERT_FALSE(watch.expired()) << "the simulator holds the ad while it is shown";
  ASSERT_NE(Find("ButtonCloseAd"), nullptr);
  Find("ButtonCloseAd")->onClick.Invoke();
  // No step runs after the click: closed must be raised, and the ad then released, before Invoke
  // returns.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(aliveWhenClosed);
  EXPECT_TRUE(watch.expired()) << "released after closing";
}

TEST_F(DesktopSimulatorTest, LoadsFollowTheFillRateAndTheForcedErrorSettings) {
  auto& ads = E().AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(E()));
  auto& store = *E().Find<engine::SettingsStore>();
  struct Case {
    int fillRate;
    int error;
    int filledOfTen;
  };
  for (const Case& c : {Case{100, 0, 10}, Case{50, 0, 5}, Case{0, 0, 0}, Case{100, 2, 0}}) {
    EXPECT_TRUE(store.SetInt(engine::DesktopAdvertising::FILL_RATE_KEY, c.fillRate));
    EXPECT_TRUE(store.SetInt(engine::DesktopAdvertising::LOAD_ERROR_KEY, c.error));
    int filled = 0;
    int errors = 0;
    for (int i = 0; i < 10; ++i) {
      ads.LoadAppOpen("p", {}, [&](auto ad, auto error) {
        filled += ad ? 1 : 0;
        errors += error && error->code == c.error ? 1 : 0;
      });
    }
    Seconds(1.5);
    EXPECT_EQ(filled, c.filledOfTen) << "fill rate " << c.fillRate;
    EXPECT_EQ(errors, c.error ? 10 : 0);
  }
}

TEST_F(DesktopSimulatorTest, ConsentDialogAppearsWhenTheRegionNeedsItAndTheAnswerIsKept) {
  EXPECT_TRUE(E().Find<engine::SettingsStore>()->SetInt(engine::DesktopConsent::REGION_KEY, 1));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first launch" : "next launch");
    if (run == 1)
      Build();
    auto& consent =
        E().AddAs<engine::ConsentService>(std::make_unique<engine::DesktopConsent>(E(), PRODUCT));
    EXPECT_EQ(consent.CanRequestAds(), run == 1) << "a stored answer allows ads at once";
    bool updated = false;
    consent.RequestConsentInfoUpdate({}, [&](auto error) { updated = !error; });
    Seconds(0.5);
    ASSERT_TRUE(updated);
    EXPECT_EQ(consent.PrivacyOptionsRequirementStatus(),
              engine::PrivacyOptionsRequirement::Required);
    bool formDone = false;
    consent.LoadAndShowConsentFormIfRequired([&](auto error) { formDone = !error; });
    Seconds(0.2);
    if (run == 0) {
      ASSERT_NE(Find("ButtonCloseDialog"), nullptr);
      EXPECT_FALSE(formDone) << "the flow ends only when the dialog is answered";
      Find("ButtonConsent")->onClick.Invoke();
      Seconds(0.2);
    }
    EXPECT_EQ(Find("ButtonCloseDialog"), nullptr);
    EXPECT_TRUE(formDone);
    EXPECT_TRUE(consent.CanRequestAds());
  }
}

TEST_F(DesktopSimulatorTest, AnalyticsEventsAreAppendedAsJsonLinesAndListedInTheDump) {
  auto& analytics = E().AddAs<engine::Analytics>(std::make_unique<engine::DesktopAnalytics>(E()));
  analytics.LogEvent("game_0");
  // An empty name must leave neither a line in the file nor an entry in Events().
  analytics.LogEvent("");
  // The quotes test the escaping: written raw, they would make the line invalid JSON and parse
  // would throw.
  analytics.LogEvent("ad_\"quoted\".mp4");
  // Read while the engine is alive and without a step, so each event must have reached the file by
  // the time LogEvent returns.
  std::ifstream in(dir / engine::DesktopAnalytics::EVENTS_FILE);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
  EXPECT_EQ(names, (std::vector<std::string>{"game_0", "ad_\"quoted\".mp4"}));
  EXPECT_EQ(analytics.Events(), names);
}

}  // namespace
