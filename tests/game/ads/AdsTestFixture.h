#pragma once
// AdsTestFixture: an engine with the fake advertising and consent SDKs, an AdsManager on it, and
// a wall clock the test moves by hand, because the ad pacing is measured in UTC time.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "../support/TestWorld.h"
#include "engine/core/DateTime.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/fake/FakeAdvertising.h"
#include "engine/sdk/fake/FakeConsent.h"
#include "game/ads/AdsManager.h"

namespace gametest {

class AdsTestFixture : public ::testing::Test {
 protected:
  AdsTestFixture();

  // Moves the wall clock to `seconds` after the start of the test.
  void SetClock(double seconds);
  double ClockSeconds() const { return clockSeconds_; }
  // Starts the SDK the way a returning user does, runs the frames until it has answered and has
  // loaded the first app-open ad. The clock stays at 0, the SDK's start time.
  void StartAds(bool isAuthorized = true);
  // Loads an interstitial and runs a frame for the answer.
  void LoadInterstitial();
  // Shows the loaded interstitial and runs a frame for its opened event.
  void ShowAndOpenInterstitial(int gap = 25);
  float ListenerVolume();
  void Frames(int count) { world.Frames(count); }

  TestWorld world;
  engine::FakeAdvertising& ads;
  engine::FakeConsent& consent;
  game::AdsManager manager;

 private:
  double clockSeconds_ = 0.0;
  std::chrono::system_clock::time_point origin_;
};

}  // namespace gametest
