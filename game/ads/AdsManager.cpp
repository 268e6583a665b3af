#include "game/ads/AdsManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/shell/App.h"

namespace game {

const std::string& AdsManager::RadPlacement() const {
  static const std::string constant = radPlacementId;
  const auto* tester = engine_.Find<RadPlacementSetting>();
  return tester && !tester->placementId.empty() ? tester->placementId : constant;
}

AdsManager* AdsManager::instance() {
  App* app = App::instance();
  return app ? &Of(app->GetEngine()) : nullptr;
}

AdsManager& AdsManager::Of(engine::Engine& engine) {
  if (AdsManager* found = engine.Find<AdsManager>())
    return *found;
  return engine.Provide(std::make_unique<AdsManager>(engine));
}

AdsManager::AdsManager(engine::Engine& engine)
    : engine_(engine),
      consent_(engine),
      sad_(engine, engine::AdFormat::AppOpen, "app-open"),
      iad_(engine, engine::AdFormat::Interstitial, "interstitial"),
      rad_(engine, engine::AdFormat::Rewarded, "rewarded"),
      banner_(engine, badPlacementId) {
  // Bound before Init can be called, so that no start or ad event is missed. The hooks hold this
  // object's address, which is one reason it must not be copied.
  consent_.onAdsStarting = AdCallback::Bind<&AdsManager::OnAdsStarting>(this);
  consent_.onAdsStarted = AdCallback::Bind<&AdsManager::LoadSad>(this);
  sad_.lifetimeHours = SAD_LIFETIME_HOURS;
  sad_.onOpened = AdCallback::Bind<&AdsManager::SadOnAdFullScreenContentOpened>(this);
  sad_.onClosed = AdCallback::Bind<&AdsManager::SadOnAdFullScreenContentClosed>(this);
  iad_.onOpened = AdCallback::Bind<&AdsManager::IadOnAdFullScreenContentOpened>(this);
  iad_.onClosed = AdCallback::Bind<&AdsManager::IadOnAdFullScreenContentClosed>(this);
  rad_.onLoaded = AdCallback::Bind<&AdsManager::RadLoadCallback>(this);
  rad_.onOpened = AdCallback::Bind<&AdsManager::RadOnAdFullScreenContentOpened>(this);
  rad_.onClosed = AdCallback::Bind<&AdsManager::RadOnAdFullScreenContentClosed>(this);
}

// The advertising SDK's start is under way: the first interstitial waits the full gap from now.
void AdsManager::OnAdsStarting() {
  iadTime_ = engine_.GetWallClock().UtcNow();
}

// Any full-screen ad took the screen: the game is silent and the state says an ad is open.
void AdsManager::FullScreenOpened() {
  adState_ = 1;
  CloseSound();
}

void AdsManager::CloseSound() {
  if (auto* sdk = engine_.Find<engine::Advertising>())
    sdk->SetListenerVolume(0.0f);
}

void AdsManager::OpenSound() {
  if (auto* sdk = engine_.Find<engine::Advertising>())
    sdk->SetListenerVolume(1.0f);
}

// Called from Game's Tick, so it counts frames of game time: while the game is away (in the
// background, out of focus, under a full-screen ad) no Tick runs and the count stands where it
// was, as on a phone, where no frame runs in the background either. The return that an ad's own
// close brings therefore always finds the count at 2 or more, and the 49 frames it keeps the
// app-open ad back are frames the player saw.
void AdsManager::Update() {
  // States 0 and 1 are left alone. A close sets 2; 48 calls later the state is 50, and the 49th
  // call makes it 51 and so 0. Until then OnAppActive does not show an app-open ad, so one ad is
  // not followed at once by another.
  if (adState_ >= 2) {
    adState_ += 1;
    if (adState_ >= 51)
      adState_ = 0;
  }
}

// App-open ad. It has no loading flag: every call starts a request.

void AdsManager::LoadSad() {
  sad_.Destroy();
  if (!sad_.Load(sadPlacementId))
    engine::Log::Info("AdsManager: no ad service; no app-open ad is asked for");
}

void AdsManager::ShowSad() {
  if (!sad_.CanShow())
    return;
  if (!sad_.IsExpired()) {
    sad_.Show();
    return;
  }
  // Too old to be shown: replace it and show nothing this time.
  sad_.Destroy();
  LoadSad();
}

void AdsManager::OnAppActive(bool pause) {
  // canShowSplash_ stays false until the first ShowInterstitial call, so returning to the game
  // before that neither loads nor shows an app-open ad.
  if (pause || !canShowSplash_)
    return;
  // With no ad held, this return only starts a load; the ad can appear on a later return at the
  // earliest.
  if (!sad_.ad()) {
    LoadSad();
  } else if (adState_ == 0) {
    ShowSad();
  }
}

void AdsManager::SadOnAdFullScreenContentOpened() {
  FullScreenOpened();
}

void AdsManager::SadOnAdFullScreenContentClosed() {
  sad_.Destroy();
  OpenSound();
  LoadSad();
  adState_ = 2;
}

// Interstitial.

void AdsManager::LoadIad() {
  if (iad_.isLoading() || iad_.ad())
    return;
  if (!iad_.Load(iadPlacementId))
    engine::Log::Info("AdsManager: no ad service; no interstitial is asked for");
}

bool AdsManager::IsTimeToIad(int time) const {
  return engine_.GetWallClock().UtcNow().SecondsSince(iadTime_) >= static_cast<double>(time);
}

void AdsManager::ShowInterstitial(int time, AdCallback onShow, AdCallback onClose) {
  // Set even when no interstitial can be shown: the call itself is what unlocks the app-open ad.
  canShowSplash_ = true;
  if (!iad_.ad()) {
    LoadIad();
    return;
  }
  if (iad_.CanShow() && IsTimeToIad(time)) {
    onAdShow_ = onShow;
    onAdClose_ = onClose;
    iad_.Show();
  }
}

void AdsManager::IadOnAdFullScreenContentOpened() {
  FullScreenOpened();
}

void AdsManager::IadOnAdFullScreenContentClosed() {
  iad_.Destroy();
  OpenSound();
  adState_ = 2;
  iadTime_ = engine_.GetWallClock().UtcNow();
}

// Rewarded ad.

void AdsManager::LoadRad() {
  if (rad_.isLoading() || RadPlacement().empty())
    return;
  rad_.Destroy();
  if (!rad_.Load(RadPlacement()))
    engine::Log::Info("AdsManager: no ad service; no rewarded ad is asked for");
}

void AdsManager::RadLoadCallback() {
  onRewardAdLoaded.Invoke();
}

void AdsManager::ShowRewardAd(AdCallback onReward, AdCallback onShow, AdCallback onClose) {
  if (!rad_.ad()) {
    LoadRad();
    return;
  }
  if (!rad_.CanShow())
    return;
  // Callbacks and flags are set before the ad is shown, since its events may follow at once. The
  // flags must be cleared: an earlier ad closed without a reward leaves isRewardEnd_ true, and
  // this ad's reward would then be paid while it is still open.
  onRewarded_ = onReward;
  onAdShow_ = onShow;
  onAdClose_ = onClose;
  canReward_ = false;
  isRewardEnd_ = false;
  // Capturing the bare pointer works because AdSlot drops the reward once its slot is gone, and
  // rad_ is a member of this object.
  rad_.ShowRewarded([this](const engine::Reward& reward) { userRewardEarnedCallback(reward); });
}

void AdsManager::userRewardEarnedCallback(const engine::Reward&) {
  if (isRewardEnd_) {
    // The ad closed first: the reward is paid now.
    isRewardEnd_ = false;
    if (onRewarded_)
      onRewarded_();
  } else {
    // The ad is still open, so the reward is only noted; RadOnAdFullScreenContentClosed pays it.
    canReward_ = true;
  }
}

void AdsManager::RadOnAdFullScreenContentOpened() {
  if (App* app = engine_.Find<App>()) {
    app->Log("==rad show");
  } else {
    engine::Log::Info("==rad show");
  }
  FullScreenOpened();
  if (onAdShow_)
    onAdShow_();
}

void AdsManager::RadOnAdFullScreenContentClosed() {
  // Slot, sound and adState_ are settled before any of the game's callbacks run. The close
  // callback comes before the reward.
  rad_.Destroy();
  OpenSound();
  LoadRad();
  adState_ = 2;
  if (onAdClose_)
    onAdClose_();
  if (canReward_) {
    canReward_ = false;
    if (onRewarded_)
      onRewarded_();
  } else {
    // No reward so far: should it arrive after the close, userRewardEarnedCallback sees this flag
    // and pays at once. Each paying branch clears its own flag first, so the same event pair is
    // not paid twice.
    isRewardEnd_ = true;
  }
}

}  // namespace game
