#include "AdsTestFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace gametest {

AdsTestFixture::AdsTestFixture()
    : ads(world.Engine().AddAs<engine::Advertising>(
          std::make_unique<engine::FakeAdvertising>(world.Engine()))),
      consent(world.Engine().AddAs<engine::ConsentService>(
          std::make_unique<engine::FakeConsent>(world.Engine()))),
      manager(world.Engine()),
      origin_(std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50))) {
  world.Engine().GetWallClock().SetSource([this] {
    return origin_ + std::chrono::microseconds(static_cast<long long>(clockSeconds_ * 1e6));
  });
}

void AdsTestFixture::SetClock(double seconds) {
  clockSeconds_ = seconds;
}

void AdsTestFixture::StartAds(bool isAuthorized) {
  consent.canRequestAds = true;
  manager.Init(isAuthorized);
  Frames(3);
  ASSERT_EQ(manager.isInitialized(), std::optional<bool>(true));
  ASSERT_NE(manager.sad(), nullptr);
}

void AdsTestFixture::LoadInterstitial() {
  manager.LoadIad();
  Frames(1);
  ASSERT_NE(manager.iad(), nullptr);
}

void AdsTestFixture::ShowAndOpenInterstitial(int gap) {
  manager.ShowInterstitial(gap);
  Frames(1);
  ASSERT_NE(ads.Showing(), nullptr);
  ASSERT_EQ(manager.adState(), 1);
}

float AdsTestFixture::ListenerVolume() {
  return world.Engine().Get<engine::AudioSystem>().ListenerVolume();
}

}  // namespace gametest
