#pragma once
// AdsManager: the game's one ad service. It gathers advertising consent and starts the
// advertising SDK once, keeps the privacy button's state, and loads and shows the four ad formats
// with their pacing: the app-open ad on return from the background, the interstitial no sooner
// than a given gap after the last one, the rewarded ad paying its reward once, and the banner.
// While a full-screen ad is open the game is silent; adState counts the frames since one closed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/sdk/Advertising.h"
#include "engine/sdk/ConsentService.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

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
  // The rewarded placement asked for: radPlacementId, unless a tester gave the desktop simulator
  // one (the command line's --rewarded-placement); empty restores the constant.
  static void SetRadPlacementOverride(std::string placementId);
  static const std::string& RadPlacement();
  // The consent SDK's test device (a 15-digit identifier of ours).
  static constexpr const char* TEST_DEVICE_ID = "356938035643809";

  // The service of the running game (through App), created on first access; nullptr when no game
  // is running.
  static AdsManager* instance();
  // The service of `engine`, created on first access and kept as long as the engine.
  static AdsManager& Of(engine::Engine& engine);

  explicit AdsManager(engine::Engine& engine);
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  // Consent and start-up.
  std::vector<std::string> TestDeviceIds;
  void Init(bool isAuthorized);
  bool CanRequestAds() const;
  engine::Button* privacyButton() const { return _privacyButton.Get(); }
  // Registers the settings screen's privacy button; it is enabled only while the consent SDK
  // says privacy options must be offered.
  void SetPrivacyButton(engine::Button* button);
  void ShowPrivacyOptionsForm();
  void ResetConsentInformation();

  // Formats and pacing.
  OnRewardAdLoadedDelegate onRewardAdLoaded;
  void LoadIad();
  // Shows the loaded interstitial when at least `time` seconds passed since the last one closed.
  void ShowInterstitial(int time, AdCallback onShow = {}, AdCallback onClose = {});
  bool IsRewardAdReady() const;
  // `onReward` runs once, after the ad closed, when the player earned the reward.
  void ShowRewardAd(AdCallback onReward, AdCallback onShow = {}, AdCallback onClose = {});
  // The application goes to the background (true) or returns (false).
  void OnAppActive(bool pause);
  void ShowSad();
  // Once per frame: advances adState after a close.
  void Update();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void RemoveBanner();

  // Handlers the SDK calls when the interstitial or rewarded ad opens or closes.
  void IadOnAdFullScreenContentOpened();
  void IadOnAdFullScreenContentClosed();
  void RadOnAdFullScreenContentOpened();
  void RadOnAdFullScreenContentClosed();

  // Loaded ads; each is destroyed through the SDK before it is replaced or dropped.
  std::shared_ptr<engine::FullScreenAd> sad;
  std::shared_ptr<engine::FullScreenAd> iad;
  std::shared_ptr<engine::FullScreenAd> rad;
  std::shared_ptr<engine::BannerView> bad;
  bool canReward = false;
  bool isRewardEnd = false;
  AdCallback onAdShow;
  AdCallback onAdClose;
  AdCallback onRewarded;
  // When the loaded app-open ad expires.
  engine::DateTime sadTime;
  // When the last interstitial closed, or the advertising SDK was started.
  engine::DateTime iadTime;
  bool canShowSplash = false;
  bool isIadLoading = false;
  bool isRadLoading = false;
  bool isBadLoading = false;
  // 0: no full-screen ad; 1: one is open; 2..50: frames since one closed, plus 2.
  int adState = 0;

  // The SDK start: none (not started, or the start failed), false (requested), true (started).
  std::optional<bool> _isInitialized;
  bool _isAuthorizedConsent = false;

  // Lifetime of an app-open ad after its load.
  static constexpr double SAD_LIFETIME_HOURS = 4.0;

 private:
  engine::Advertising* Sdk() const;
  engine::ConsentService* Consent() const;

  void InitConsent();
  void UpdatePrivacyButton();
  void InitAds();
  void OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error);
  void OnInitialized(const std::optional<engine::InitializationStatus>& initStatus);

  void LoadSad();
  void LoadRad();
  bool IsTimeToIad(int time) const;
  void CloseSound();
  void OpenSound();
  // Destroys a loaded ad through the SDK and clears the handle.
  void DestroyAd(std::shared_ptr<engine::FullScreenAd>& ad);

  void SadOnAdFullScreenContentOpened();
  void SadOnAdFullScreenContentClosed();
  void IadLoadCallback(std::shared_ptr<engine::FullScreenAd> ad,
                       const std::optional<engine::AdError>& error);
  void RadLoadCallback(std::shared_ptr<engine::FullScreenAd> ad,
                       const std::optional<engine::AdError>& error);
  void userRewardEarnedCallback(const engine::Reward& reward);
  void OnBannerAdLoaded();
  void OnBannerAdLoadFailed(const engine::AdError& error);

  engine::Engine& engine_;
  engine::Ref<engine::Button> _privacyButton;
  // Answers that arrive after this service is gone must not touch it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
