#include "game/platform/PlatformScreenServices.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/desktop/DesktopGameServices.h"
#include "game/ads/AdsManager.h"
#include "game/platform/StoreKitMgr.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {

void PlatformScreenServices::ShowReview() {
  App* app = engine_.Find<App>();
  if (Game* game = app ? app->game() : nullptr) {
    game->ShowReview();
  } else {
    engine::Log::Warning("PlatformScreenServices: no game controller for the review");
  }
}

// A gap of 29.5 is passed on as 30.
void PlatformScreenServices::ShowInterstitial(float minGapSeconds) {
  // The ad service measures its gap in whole seconds; a fraction waits for the next one.
  AdsManager::Of(engine_).ShowInterstitial(static_cast<int>(std::ceil(minGapSeconds)));
}

void PlatformScreenServices::SetPrivacyButton(engine::Button* button) {
  AdsManager::Of(engine_).SetPrivacyButton(button);
}

void PlatformScreenServices::ShowPrivacyOptionsForm() {
  AdsManager::Of(engine_).ShowPrivacyOptionsForm();
}

bool PlatformScreenServices::IsRewardAdReady() {
  return AdsManager::Of(engine_).IsRewardAdReady();
}

void PlatformScreenServices::ShowRewardAd(engine::Callback<void()> onReward) {
  AdsManager::Of(engine_).ShowRewardAd(std::move(onReward));
}

// Returns the ad service's own event, so subscribers attach to it directly.
engine::Event<>& PlatformScreenServices::RewardAdLoaded() {
  return AdsManager::Of(engine_).onRewardAdLoaded;
}

void PlatformScreenServices::OpenRatingPage() {
  StoreKitMgr::Instance(engine_).GoToCommnet();
}

void PlatformScreenServices::ShowBestScores() {
  if (auto* services = engine_.Find<engine::DesktopGameServices>()) {
    services->ShowBestScores();
  } else {
    engine::Log::Warning(
        "PlatformScreenServices: no desktop game services to show the best scores");
  }
}

}  // namespace game
