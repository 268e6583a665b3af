#pragma once
// PlatformScreenServices: what the screens ask of the review and ad services, answered by the
// game controller's review flow, the ad service and the iOS bridge of the running game, and the
// local best scores by the desktop's game-services screen.

#include "game/screens/ScreenServices.h"

namespace engine {
class Engine;
}

namespace game {

class PlatformScreenServices final : public ScreenServices {
 public:
  explicit PlatformScreenServices(engine::Engine& engine) : engine_(engine) {}

  void ShowReview() override;
  void ShowInterstitial(float minGapSeconds) override;
  void SetPrivacyButton(engine::Button* button) override;
  void ShowPrivacyOptionsForm() override;
  bool IsRewardAdReady() override;
  void ShowRewardAd(engine::Callback<void()> onReward) override;
  engine::Event<>& RewardAdLoaded() override;
  void OpenRatingPage() override;
  void ShowBestScores() override;

 private:
  engine::Engine& engine_;
};

}  // namespace game
