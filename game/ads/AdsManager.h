#pragma once
// AdsManager: the game's one ad service, the face the game calls. Behind it the consent flow
// starts the advertising SDK (AdConsent), three slots hold the app-open, interstitial and
// rewarded ads (AdSlot), and the banner is a view of its own (AdBanner). The service decides the
// pacing: the app-open ad on return from the background, the interstitial no sooner than a given
// gap after the last one, the rewarded ad paying its reward once. While a full-screen ad is open
// the game is silent; adState counts the frames since one closed.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/DateTime.h"
#include "game/ads/AdBanner.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AdSlot.h"

namespace game {

class AdsManager {
 public:
  using OnRewardAdLoadedDelegate = engine::Event<>;
  using AdCallback = engine::Callback<void()>;

  // The account identifiers (example values of ours). The rewarded and banner placements are
  // empty, so those two formats never request anything.
  static constexpr const char* appId = "ca-app-pub-0000000000000000~1000000001";
  static constexpr const char* sadPlacementId = "ca-app-pub-0000000000000000/2000000002";
  static constexpr const char* iadPlacementId = "ca-app-pub-0000000000000000/3000000003";
  static constexpr const char* radPlacementId = "";
  static constexpr const char* badPlacementId = "";
  // A tester's rewarded placement for one world (the command line's --rewarded-placement, for
  // the desktop simulator), provided to its engine; empty is none.
  struct RadPlacementSetting {
    std::string placementId;
  };
  // The rewarded placement asked for: the world's RadPlacementSetting, else radPlacementId.
  const std::string& RadPlacement() const;
  // Lifetime of an app-open ad after its load.
  static constexpr double SAD_LIFETIME_HOURS = 4.0;

  // The service of the running world (the one App::instance() belongs to), created on first
  // access; nullptr when no game is running.
  static AdsManager* instance();
  // The service of `engine`, created on first access and kept as long as the engine.
  static AdsManager& Of(engine::Engine& engine);

  explicit AdsManager(engine::Engine& engine);
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  // Consent and start-up.
  void Init(bool isAuthorized) { consent_.Init(isAuthorized); }
  bool CanRequestAds() const { return consent_.CanRequestAds(); }
  engine::Button* privacyButton() const { return consent_.privacyButton(); }
  // Registers the settings screen's privacy button; it is enabled only while the consent SDK
  // says privacy options must be offered.
  void SetPrivacyButton(engine::Button* button) { consent_.SetPrivacyButton(button); }
  void ShowPrivacyOptionsForm() { consent_.ShowPrivacyOptionsForm(); }
  void ResetConsentInformation() { consent_.ResetConsentInformation(); }

  // Formats and pacing.
  OnRewardAdLoadedDelegate onRewardAdLoaded;
  void LoadIad();
  // Shows the loaded interstitial when at least `time` seconds passed since the last one closed.
  void ShowInterstitial(int time, AdCallback onShow = {}, AdCallback onClose = {});
  bool IsRewardAdReady() const { return rad_.CanShow(); }
  // `onReward` runs once, after the ad closed, when the player earned the reward.
  void ShowRewardAd(AdCallback onReward, AdCallback onShow = {}, AdCallback onClose = {});
  // The application goes to the background (true) or returns (false).
  void OnAppActive(bool pause);
  void ShowSad();
  // Once per frame: advances adState after a close.
  void Update();
  void LoadBanner() { banner_.LoadBanner(); }
  void ShowBanner() { banner_.ShowBanner(); }
  void HideBanner() { banner_.HideBanner(); }
  void RemoveBanner() { banner_.RemoveBanner(); }

  // Handlers the slots run when the interstitial or rewarded ad opens or closes.
  void IadOnAdFullScreenContentOpened();
  void IadOnAdFullScreenContentClosed();
  void RadOnAdFullScreenContentOpened();
  void RadOnAdFullScreenContentClosed();

  // The state, read-only. Each loaded ad is destroyed through the SDK before it is replaced or
  // dropped.
  const AdConsent& consent() const { return consent_; }
  const std::vector<std::string>& TestDeviceIds() const { return consent_.TestDeviceIds; }
  const std::optional<bool>& isInitialized() const { return consent_.isInitialized(); }
  bool isAuthorizedConsent() const { return consent_.isAuthorizedConsent(); }
  const std::shared_ptr<engine::FullScreenAd>& sad() const { return sad_.ad(); }
  const std::shared_ptr<engine::FullScreenAd>& iad() const { return iad_.ad(); }
  const std::shared_ptr<engine::FullScreenAd>& rad() const { return rad_.ad(); }
  const std::shared_ptr<engine::BannerView>& bad() const { return banner_.bad(); }
  bool isIadLoading() const { return iad_.isLoading(); }
  bool isRadLoading() const { return rad_.isLoading(); }
  bool isBadLoading() const { return banner_.isBadLoading(); }
  // When the loaded app-open ad expires.
  const engine::DateTime& sadTime() const { return sad_.expiry(); }
  // When the last interstitial closed, or the advertising SDK was started.
  const engine::DateTime& iadTime() const { return iadTime_; }
  bool canShowSplash() const { return canShowSplash_; }
  bool canReward() const { return canReward_; }
  bool isRewardEnd() const { return isRewardEnd_; }
  const AdCallback& onRewarded() const { return onRewarded_; }
  // 0: no full-screen ad; 1: one is open; 2..50: frames since one closed, plus 2.
  int adState() const { return adState_; }
  // The rewarded slot, where a tester hands the service a rewarded ad loaded elsewhere.
  AdSlot& radSlot() { return rad_; }

 private:
  void OnAdsStarting();
  void LoadSad();
  void LoadRad();
  bool IsTimeToIad(int time) const;
  void FullScreenOpened();
  void CloseSound();
  void OpenSound();
  void SadOnAdFullScreenContentOpened();
  void SadOnAdFullScreenContentClosed();
  void RadLoadCallback();
  void userRewardEarnedCallback(const engine::Reward& reward);

  engine::Engine& engine_;
  AdConsent consent_;
  AdSlot sad_;
  AdSlot iad_;
  AdSlot rad_;
  AdBanner banner_;
  bool canReward_ = false;
  bool isRewardEnd_ = false;
  AdCallback onAdShow_;
  AdCallback onAdClose_;
  AdCallback onRewarded_;
  engine::DateTime iadTime_;
  bool canShowSplash_ = false;
  int adState_ = 0;
};

}  // namespace game
