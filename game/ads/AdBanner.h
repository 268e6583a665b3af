#pragma once
// AdBanner: the ad service's banner, a strip at the bottom of the screen at the anchored adaptive
// portrait size for the full screen width. With an empty placement it never requests anything.

#include <memory>
#include <string>

#include "engine/sdk/Advertising.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class AdBanner {
 public:
  AdBanner(engine::Engine& engine, std::string placementId);
  AdBanner(const AdBanner&) = delete;
  AdBanner& operator=(const AdBanner&) = delete;
  ~AdBanner();

  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void RemoveBanner();

  const std::shared_ptr<engine::BannerView>& bad() const { return bad_; }
  bool isBadLoading() const { return isBadLoading_; }

 private:
  engine::Advertising* Sdk() const;
  void Unsubscribe();
  void OnBannerAdLoaded();
  void OnBannerAdLoadFailed(const engine::AdError& error);

  engine::Engine& engine_;
  std::string placementId_;
  std::shared_ptr<engine::BannerView> bad_;
  bool isBadLoading_ = false;
};

}  // namespace game
