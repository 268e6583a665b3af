#pragma once
// ScreensWorld: the real start-up and title scenes over a test engine, with level scenes that
// carry only the level screens (unless the real ones are registered), a recording stand-in for
// the ad and review services, and ways to find and click named objects.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/core/SceneObject.h"
#include "game/screens/ScreenServices.h"

namespace engine {
class SettingsStore;
}

namespace game {
class Game;
}

namespace gametest {

// Every request the screens made, in order ("review", "interstitial 25", "privacy form",
// "reward ad", ...), and a rewarded ad the test loads and pays by hand.
class RecordingScreenServices : public game::ScreenServices {
 public:
  void ShowReview() override { calls.push_back("review"); }
  void ShowInterstitial(float minGapSeconds) override {
    calls.push_back("interstitial " + std::to_string(static_cast<int>(minGapSeconds)));
  }
  void SetPrivacyButton(engine::Button* button) override {
    calls.push_back(button ? "privacy button" : "privacy button cleared");
  }
  void ShowPrivacyOptionsForm() override { calls.push_back("privacy form"); }
  bool IsRewardAdReady() override { return rewardReady; }
  // A ready ad is shown (and no longer ready); without one only a load is asked for.
  void ShowRewardAd(engine::Callback<void()> onReward) override {
    if (!rewardReady) {
      calls.push_back("reward ad load");
      return;
    }
    calls.push_back("reward ad");
    rewardReady = false;
    pendingReward = std::move(onReward);
  }
  engine::Event<>& RewardAdLoaded() override { return rewardLoaded; }
  void OpenRatingPage() override { calls.push_back("rating page"); }
  void ShowBestScores() override { calls.push_back("best scores"); }

  // The test's part: a rewarded ad finishes loading; the shown one pays (once).
  void LoadRewardAd() {
    rewardReady = true;
    rewardLoaded.Invoke();
  }
  void PayReward() {
    auto reward = std::exchange(pendingReward, engine::Callback<void()>{});
    if (reward)
      reward();
  }

  std::vector<std::string> calls;
  bool rewardReady = false;
  engine::Event<> rewardLoaded;
  engine::Callback<void()> pendingReward;
};

class ScreensWorld : public ::testing::Test {
 protected:
  enum class Services { Recorded, AsBuilt };
  // Loads the start-up scene, which shows the title after a frame; the screens' requests to the ad
  // and review services are recorded unless asked otherwise.
  void Start(Services services = Services::Recorded);
  // Makes the level scene of `gameLevel` the content scene, through the game controller.
  void EnterLevel(int gameLevel);

  game::Game& TheGame();
  engine::SettingsStore& Store();
  // The one active object of that name in the loaded scenes, or nullptr (also when there are two).
  engine::SceneObject* Active(const std::string& name);
  // A press and a release on the on-screen centre of the active object, and the frames they take.
  void Click(const std::string& name);
  // A press and its release fed between the same two frames (a quick click, a touchpad tap).
  void QuickClick(const std::string& name);
  void PressOn(const std::string& name);
  void ReleaseOn(const std::string& name);
  // The content scenes loaded now (not the start-up scene).
  std::vector<std::string> Content();
  // The first object of that name in the loaded scenes, active or not.
  engine::SceneObject* Any(const std::string& name);
  // The script T on the first object of that name, active or not.
  template <typename T>
  T* Script(const std::string& name) {
    engine::SceneObject* object = Any(name);
    return object ? object->GetComponent<T>() : nullptr;
  }

  TestWorld world;
  RecordingScreenServices* services = nullptr;

 private:
  engine::Vec2 CentreOf(const std::string& name);
};

}  // namespace gametest
