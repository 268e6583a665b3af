#include "game/ads/AdsManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "game/shell/App.h"

namespace game {
namespace {

// A failed load ends silently for the player and waits for the next natural trigger; the console
// hears of it in one line.
void LogLoadFailed(const std::string& format, const std::optional<engine::AdError>& error) {
  engine::Log::Warning("AdsManager: the " + format + " ad did not load: " +
                       (error ? "error " + std::to_string(error->code) + " (" + error->message + ")"
                              : std::string("no ad and no error came back")));
}

std::string& RadPlacementOverride() {
  static std::string placement;
  return placement;
}

}  // namespace

void AdsManager::SetRadPlacementOverride(std::string placementId) {
  RadPlacementOverride() = std::move(placementId);
}

const std::string& AdsManager::RadPlacement() {
  static const std::string constant = radPlacementId;
  return RadPlacementOverride().empty() ? constant : RadPlacementOverride();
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
    : TestDeviceIds{"SIMULATOR", TEST_DEVICE_ID}, engine_(engine) {}

engine::Advertising* AdsManager::Sdk() const {
  return engine_.Find<engine::Advertising>();
}

engine::ConsentService* AdsManager::Consent() const {
  return engine_.Find<engine::ConsentService>();
}

// Consent and start-up.

void AdsManager::Init(bool isAuthorized) {
  _isAuthorizedConsent = isAuthorized;
  // A returning user's stored consent lets the SDK start before the update has answered.
  if (engine::ConsentService* consent = Consent(); consent && consent->CanRequestAds())
    InitAds();
  InitConsent();
}

bool AdsManager::CanRequestAds() const {
  const engine::ConsentService* consent = Consent();
  return consent && consent->CanRequestAds();
}

void AdsManager::InitConsent() {
  engine::ConsentService* consent = Consent();
  if (!consent) {
    // Without a consent SDK there is nobody to ask; the ads start as they do after any outcome.
    engine::Log::Warning("AdsManager: no consent service, starting ads without a consent update");
    InitAds();
    return;
  }
  engine::ConsentRequestParameters parameters;
  parameters.tagForUnderAgeOfConsent = false;
  parameters.debugSettings.debugGeography = engine::DebugGeography::Disabled;
  parameters.debugSettings.testDeviceHashedIds = TestDeviceIds;
  std::weak_ptr<bool> alive = alive_;
  consent->RequestConsentInfoUpdate(parameters,
                                    [this, alive](std::optional<engine::ConsentError> error) {
                                      if (!alive.expired())
                                        OnConsentInfoUpdated(error);
                                    });
}

void AdsManager::OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error) {
  UpdatePrivacyButton();
  if (error) {
    engine::Log::Warning("AdsManager: consent update error: " + error->message);
    InitAds();
    return;
  }
  engine::ConsentService* consent = Consent();
  if (consent && consent->CanRequestAds()) {
    engine::Log::Info("AdsManager: consent allows ad requests");
    InitAds();
    return;
  }
  if (!consent)
    return;
  std::weak_ptr<bool> alive = alive_;
  consent->LoadAndShowConsentFormIfRequired([this, alive](std::optional<engine::ConsentError> e) {
    if (alive.expired())
      return;
    UpdatePrivacyButton();
    InitAds();
    if (e) {
      engine::Log::Warning("AdsManager: consent form error: " + e->message);
    } else {
      engine::Log::Info("AdsManager: consent form done");
    }
  });
}

void AdsManager::SetPrivacyButton(engine::Button* button) {
  _privacyButton = button;
  if (button)
    button->interactable = false;
  UpdatePrivacyButton();
}

void AdsManager::UpdatePrivacyButton() {
  engine::Button* button = _privacyButton.Get();
  if (!button)
    return;
  const engine::ConsentService* consent = Consent();
  button->interactable = consent && consent->PrivacyOptionsRequirementStatus() ==
                                        engine::PrivacyOptionsRequirement::Required;
}

void AdsManager::ShowPrivacyOptionsForm() {
  engine::ConsentService* consent = Consent();
  if (!consent) {
    engine::Log::Warning("AdsManager: no consent service for the privacy options");
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  consent->ShowPrivacyOptionsForm([this, alive](std::optional<engine::ConsentError> error) {
    if (alive.expired())
      return;
    UpdatePrivacyButton();
    if (error) {
      engine::Log::Warning("AdsManager: privacy options form error: " + error->message);
    } else {
      engine::Log::Info("AdsManager: privacy options form done");
    }
  });
}

void AdsManager::ResetConsentInformation() {
  if (engine::ConsentService* consent = Consent())
    consent->Reset();
  UpdatePrivacyButton();
}

void AdsManager::InitAds() {
  if (_isInitialized.has_value())
    return;
  engine::Advertising* sdk = Sdk();
  if (!sdk) {
    engine::Log::Warning("AdsManager: no advertising service, ads stay off");
    return;
  }
  _isInitialized = false;
  iadTime = engine::DateTime::UtcNow();

  // Every partner must know the user's choice before the SDK starts them.
  const bool auth = _isAuthorizedConsent;
  engine::MediationPartners& partners = sdk->Partners();
  partners.PartnerASetHasUserConsent(auth);
  partners.PartnerASetDoNotSell(true);
  partners.PartnerBSetConsent(auth);
  partners.PartnerBSetMetaData("do_not_sell", "true");
  partners.PartnerCSetConsentMetaData("gdpr.consent", auth);
  partners.PartnerCSetConsentMetaData("privacy.consent", auth);
  partners.PartnerDAddDataUseConsent(engine::DataUseConsentKind::Gdpr,
                                     engine::DataUseConsentValue::NonBehavioral);
  partners.PartnerDAddDataUseConsent(engine::DataUseConsentKind::Ccpa,
                                     engine::DataUseConsentValue::OptInSale);
  partners.PartnerESetGdprStatus(auth, "v1.0.0");
  partners.PartnerESetCcpaStatus(true);
  partners.PartnerFUpdateGdprConsent(
      {{"gdpr_consent_available", auth ? "true" : "false"}, {"gdpr", auth ? "1" : "0"}});

  std::weak_ptr<bool> alive = alive_;
  sdk->Initialize([this, alive](std::optional<engine::InitializationStatus> status) {
    if (!alive.expired())
      OnInitialized(status);
  });
}

void AdsManager::OnInitialized(const std::optional<engine::InitializationStatus>& initStatus) {
  if (!initStatus) {
    // A later InitAds may try again.
    _isInitialized.reset();
    engine::Log::Warning("AdsManager: the advertising SDK did not start");
    return;
  }
  for (const auto& [name, status] : initStatus->adapters) {
    if (status.initializationState == engine::AdapterState::NotReady) {
      engine::Log::Info("Adapter: " + name + " not ready.");
    } else if (status.initializationState == engine::AdapterState::Ready) {
      engine::Log::Info("Adapter: " + name + " is initialized.");
    }
  }
  _isInitialized = true;
  LoadSad();
}

// Shared pieces.

void AdsManager::DestroyAd(std::shared_ptr<engine::FullScreenAd>& ad) {
  if (!ad)
    return;
  if (engine::Advertising* sdk = Sdk())
    sdk->Destroy(*ad);
  ad.reset();
}

void AdsManager::CloseSound() {
  if (engine::Advertising* sdk = Sdk())
    sdk->SetListenerVolume(0.0f);
}

void AdsManager::OpenSound() {
  if (engine::Advertising* sdk = Sdk())
    sdk->SetListenerVolume(1.0f);
}

void AdsManager::Update() {
  if (adState >= 2) {
    adState += 1;
    if (adState >= 51)
      adState = 0;
  }
}

// App-open ad.

void AdsManager::LoadSad() {
  DestroyAd(sad);
  engine::Advertising* sdk = Sdk();
  if (!sdk)
    return;
  std::weak_ptr<bool> alive = alive_;
  sdk->LoadAppOpen(
      sadPlacementId, engine::AdRequest{},
      [this, alive](std::shared_ptr<engine::FullScreenAd> ad,
                    std::optional<engine::AdError> error) {
        if (alive.expired())
          return;
        if (!ad || error) {
          LogLoadFailed("app-open", error);
          if (ad)
            DestroyAd(ad);
          return;
        }
        // Two loads may overlap; the older answer's ad is released, not leaked.
        DestroyAd(sad);
        sad = std::move(ad);
        sadTime = engine::DateTime::UtcNow().AddHours(SAD_LIFETIME_HOURS);
        sad->opened.Add(
            engine::Callback<void()>::Bind<&AdsManager::SadOnAdFullScreenContentOpened>(this));
        sad->closed.Add(
            engine::Callback<void()>::Bind<&AdsManager::SadOnAdFullScreenContentClosed>(this));
      });
}

void AdsManager::ShowSad() {
  engine::Advertising* sdk = Sdk();
  if (!sad || !sdk || !sdk->CanShow(*sad))
    return;
  if (engine::DateTime::UtcNow() < sadTime) {
    sdk->Show(*sad);
    return;
  }
  // Too old to be shown: replace it and show nothing this time.
  DestroyAd(sad);
  LoadSad();
}

void AdsManager::OnAppActive(bool pause) {
  if (pause || !canShowSplash)
    return;
  if (!sad) {
    LoadSad();
  } else if (adState == 0) {
    ShowSad();
  }
}

void AdsManager::SadOnAdFullScreenContentOpened() {
  adState = 1;
  CloseSound();
}

void AdsManager::SadOnAdFullScreenContentClosed() {
  DestroyAd(sad);
  OpenSound();
  LoadSad();
  adState = 2;
}

// Interstitial.

void AdsManager::LoadIad() {
  if (isIadLoading || iad)
    return;
  engine::Advertising* sdk = Sdk();
  if (!sdk)
    return;
  isIadLoading = true;
  std::weak_ptr<bool> alive = alive_;
  sdk->LoadInterstitial(iadPlacementId, engine::AdRequest{},
                        [this, alive](std::shared_ptr<engine::FullScreenAd> ad,
                                      std::optional<engine::AdError> error) {
                          if (!alive.expired())
                            IadLoadCallback(std::move(ad), error);
                        });
}

void AdsManager::IadLoadCallback(std::shared_ptr<engine::FullScreenAd> ad,
                                 const std::optional<engine::AdError>& error) {
  isIadLoading = false;
  if (!ad || error) {
    LogLoadFailed("interstitial", error);
    if (ad)
      DestroyAd(ad);
    return;
  }
  iad = std::move(ad);
  iad->opened.Add(
      engine::Callback<void()>::Bind<&AdsManager::IadOnAdFullScreenContentOpened>(this));
  iad->closed.Add(
      engine::Callback<void()>::Bind<&AdsManager::IadOnAdFullScreenContentClosed>(this));
}

bool AdsManager::IsTimeToIad(int time) const {
  return engine::DateTime::UtcNow().SecondsSince(iadTime) >= static_cast<double>(time);
}

void AdsManager::ShowInterstitial(int time, AdCallback onShow, AdCallback onClose) {
  canShowSplash = true;
  if (!iad) {
    LoadIad();
    return;
  }
  engine::Advertising* sdk = Sdk();
  if (sdk && sdk->CanShow(*iad) && IsTimeToIad(time)) {
    onAdShow = onShow;
    onAdClose = onClose;
    sdk->Show(*iad);
  }
}

void AdsManager::IadOnAdFullScreenContentOpened() {
  adState = 1;
  CloseSound();
}

void AdsManager::IadOnAdFullScreenContentClosed() {
  DestroyAd(iad);
  OpenSound();
  adState = 2;
  iadTime = engine::DateTime::UtcNow();
}

// Rewarded ad.

void AdsManager::LoadRad() {
  if (isRadLoading || RadPlacement().empty())
    return;
  engine::Advertising* sdk = Sdk();
  if (!sdk)
    return;
  isRadLoading = true;
  DestroyAd(rad);
  std::weak_ptr<bool> alive = alive_;
  sdk->LoadRewarded(RadPlacement(), engine::AdRequest{},
                    [this, alive](std::shared_ptr<engine::FullScreenAd> ad,
                                  std::optional<engine::AdError> error) {
                      if (!alive.expired())
                        RadLoadCallback(std::move(ad), error);
                    });
}

void AdsManager::RadLoadCallback(std::shared_ptr<engine::FullScreenAd> ad,
                                 const std::optional<engine::AdError>& error) {
  isRadLoading = false;
  if (!ad || error) {
    LogLoadFailed("rewarded", error);
    if (ad)
      DestroyAd(ad);
    return;
  }
  rad = std::move(ad);
  rad->opened.Add(
      engine::Callback<void()>::Bind<&AdsManager::RadOnAdFullScreenContentOpened>(this));
  rad->closed.Add(
      engine::Callback<void()>::Bind<&AdsManager::RadOnAdFullScreenContentClosed>(this));
  onRewardAdLoaded.Invoke();
}

bool AdsManager::IsRewardAdReady() const {
  const engine::Advertising* sdk = Sdk();
  return rad && sdk && sdk->CanShow(*rad);
}

void AdsManager::ShowRewardAd(AdCallback onReward, AdCallback onShow, AdCallback onClose) {
  if (!rad) {
    LoadRad();
    return;
  }
  engine::Advertising* sdk = Sdk();
  if (!sdk || !sdk->CanShow(*rad))
    return;
  onRewarded = onReward;
  onAdShow = onShow;
  onAdClose = onClose;
  canReward = false;
  isRewardEnd = false;
  std::weak_ptr<bool> alive = alive_;
  sdk->ShowRewarded(*rad, [this, alive](const engine::Reward& reward) {
    if (!alive.expired())
      userRewardEarnedCallback(reward);
  });
}

void AdsManager::userRewardEarnedCallback(const engine::Reward&) {
  if (isRewardEnd) {
    // The ad closed first: the reward is paid now.
    isRewardEnd = false;
    if (onRewarded)
      onRewarded();
  } else {
    canReward = true;
  }
}

void AdsManager::RadOnAdFullScreenContentOpened() {
  if (App* app = App::instance()) {
    app->Log("==rad show");
  } else {
    engine::Log::Info("==rad show");
  }
  adState = 1;
  CloseSound();
  if (onAdShow)
    onAdShow();
}

void AdsManager::RadOnAdFullScreenContentClosed() {
  DestroyAd(rad);
  OpenSound();
  LoadRad();
  adState = 2;
  if (onAdClose)
    onAdClose();
  if (canReward) {
    canReward = false;
    if (onRewarded)
      onRewarded();
  } else {
    isRewardEnd = true;
  }
}

// Banner.

void AdsManager::LoadBanner() {
  if (isBadLoading || std::string_view(badPlacementId).empty())
    return;
  engine::Advertising* sdk = Sdk();
  if (!sdk)
    return;
  isBadLoading = true;
  if (bad) {
    sdk->DestroyBanner(*bad);
    bad.reset();
  }
  int width = static_cast<int>(engine_.ScreenSize().x);
  if (const auto* device = engine_.Find<engine::Device>())
    width = device->Screen().width;
  const engine::AdSize size = sdk->AdaptivePortraitBannerSize(width);
  bad = sdk->CreateBanner(badPlacementId, size, engine::AdPosition::Bottom);
  if (!bad) {
    isBadLoading = false;
    return;
  }
  bad->loaded.Add(engine::Callback<void()>::Bind<&AdsManager::OnBannerAdLoaded>(this));
  bad->loadFailed.Add(
      engine::Callback<void(const engine::AdError&)>::Bind<&AdsManager::OnBannerAdLoadFailed>(
          this));
  sdk->LoadBanner(*bad, engine::AdRequest{});
}

void AdsManager::OnBannerAdLoaded() {
  isBadLoading = false;
}

void AdsManager::OnBannerAdLoadFailed(const engine::AdError& error) {
  isBadLoading = false;
  LogLoadFailed("banner", error);
}

void AdsManager::ShowBanner() {
  if (engine::Advertising* sdk = Sdk(); sdk && bad)
    sdk->ShowBanner(*bad);
}

void AdsManager::HideBanner() {
  if (engine::Advertising* sdk = Sdk(); sdk && bad)
    sdk->HideBanner(*bad);
}

void AdsManager::RemoveBanner() {
  isBadLoading = false;
  if (!bad)
    return;
  if (engine::Advertising* sdk = Sdk())
    sdk->DestroyBanner(*bad);
  bad.reset();
}

}  // namespace game
