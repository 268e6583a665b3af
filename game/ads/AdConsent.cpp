/*
 * Settles the user's consent and then starts the advertising SDK. Init starts the ads at once when
 * stored consent allows it and requests a consent update in either case; the answer leads to
 * InitAds directly or by way of the consent form. InitAds passes the consent settings to the
 * mediation partners, then initializes the SDK, and OnInitialized records the outcome. These paths
 * share _isInitialized: empty means not started, false means starting, true means started. That is
 * why several of them can call InitAds without starting the SDK twice.
 */
#include "game/ads/AdConsent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace game {
namespace {

// A completion of the consent SDK that reaches `Handler` of the flow only while it exists.
template <void (AdConsent::*Handler)(const std::optional<engine::ConsentError>&)>
engine::ConsentService::Done WhileAlive(AdConsent* flow) {
  // The SDK may answer long after the request. Holding a Ref instead of a bare pointer turns a
  // completion that arrives after the flow is destroyed into a no-op.
  return [self = engine::Ref<AdConsent>(flow)](std::optional<engine::ConsentError> error) {
    if (self)
      (self.Get()->*Handler)(error);
  };
}

}  // namespace

AdConsent::AdConsent(engine::Engine& engine)
    : TestDeviceIds{"SIMULATOR", TEST_DEVICE_ID}, engine_(engine) {}

engine::Advertising* AdConsent::Sdk() const {
  return engine_.Find<engine::Advertising>();
}

engine::ConsentService* AdConsent::Consent() const {
  return engine_.Find<engine::ConsentService>();
}

void AdConsent::Init(bool isAuthorized) {
  // Stored first because InitAds, which may run just below, reads it for the partner settings.
  _isAuthorizedConsent = isAuthorized;
  // A returning user's stored consent lets the SDK start before the update has answered.
  if (engine::ConsentService* consent = Consent(); consent && consent->CanRequestAds())
    InitAds();
  // The update is requested even if the ads are already starting. Its later InitAds then returns
  // early, unless the first start has failed in the meantime, in which case it serves as a retry.
  InitConsent();
}

bool AdConsent::CanRequestAds() const {
  const engine::ConsentService* consent = Consent();
  return consent && consent->CanRequestAds();
}

void AdConsent::InitConsent() {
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
  consent->RequestConsentInfoUpdate(parameters, WhileAlive<&AdConsent::OnConsentInfoUpdated>(this));
}

void AdConsent::OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error) {
  // Comes before the error check so that the button follows the current status after a failed
  // update too.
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
  // Ads wait here: InitAds is called from OnConsentFormDone, once the form step has completed.
  if (consent)
    consent->LoadAndShowConsentFormIfRequired(WhileAlive<&AdConsent::OnConsentFormDone>(this));
}

void AdConsent::OnConsentFormDone(const std::optional<engine::ConsentError>& error) {
  UpdatePrivacyButton();
  // Runs with or without an error, so a form that fails to show does not keep the ads from
  // starting.
  InitAds();
  if (error) {
    engine::Log::Warning("AdsManager: consent form error: " + error->message);
  } else {
    engine::Log::Info("AdsManager: consent form done");
  }
}

void AdConsent::SetPrivacyButton(engine::Button* button) {
  _privacyButton = button;
  if (button)
    button->interactable = false;
  UpdatePrivacyButton();
}

void AdConsent::UpdatePrivacyButton() {
  engine::Button* button = _privacyButton.Get();
  if (!button)
    return;
  const engine::ConsentService* consent = Consent();
  // The button can be pressed only while privacy options are required; with no consent service it
  // stays off. The status is read afresh on each call, so every step that may change it calls this
  // method afterwards.
  button->interactable = consent && consent->PrivacyOptionsRequirementStatus() ==
                                        engine::PrivacyOptionsRequirement::Required;
}

void AdConsent::ShowPrivacyOptionsForm() {
  engine::ConsentService* consent = Consent();
  if (!consent) {
    engine::Log::Warning("AdsManager: no consent service for the privacy options");
    return;
  }
  consent->ShowPrivacyOptionsForm(WhileAlive<&AdConsent::OnPrivacyOptionsFormDone>(this));
}

void AdConsent::OnPrivacyOptionsFormDone(const std::optional<engine::ConsentError>& error) {
  UpdatePrivacyButton();
  if (error) {
    engine::Log::Warning("AdsManager: privacy options form error: " + error->message);
  } else {
    engine::Log::Info("AdsManager: privacy options form done");
  }
}

void AdConsent::ResetConsentInformation() {
  if (engine::ConsentService* consent = Consent())
    consent->Reset();
  // The reset may change the requirement status. It leaves _isInitialized alone, so ads that have
  // started are not started again by a later Init.
  UpdatePrivacyButton();
}

void AdConsent::InitAds() {
  // Tests for a value, not for true: false already means a start is under way. For a returning
  // user, Init sets it to false and the consent update's call then stops here.
  if (_isInitialized.has_value())
    return;
  engine::Advertising* sdk = Sdk();
  // Returns with _isInitialized still empty, so a later call can start the ads if the service
  // exists by then.
  if (!sdk) {
    engine::Log::Warning("AdsManager: no advertising service, ads stay off");
    return;
  }
  // Set before onAdsStarting runs, so a handler that leads back into InitAds returns at the top
  // instead of starting a second time. After a failed start, a retry raises onAdsStarting again.
  _isInitialized = false;
  if (onAdsStarting)
    onAdsStarting();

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

  // The completion holds a Ref for the same reason as WhileAlive, which cannot be used here
  // because it passes a ConsentError rather than a status.
  sdk->Initialize(
      [self = engine::Ref<AdConsent>(this)](std::optional<engine::InitializationStatus> status) {
        if (self)
          self->OnInitialized(status);
      });
}

void AdConsent::OnInitialized(const std::optional<engine::InitializationStatus>& initStatus) {
  if (!initStatus) {
    // A later InitAds may try again.
    _isInitialized.reset();
    engine::Log::Warning("AdsManager: the advertising SDK did not start");
    return;
  }
  // Adapter states are only logged. One that is not ready does not hold back the start, which
  // counts as done for all of them.
  for (const auto& [name, status] : initStatus->adapters) {
    if (status.initializationState == engine::AdapterState::NotReady) {
      engine::Log::Info("Adapter: " + name + " not ready.");
    } else if (status.initializationState == engine::AdapterState::Ready) {
      engine::Log::Info("Adapter: " + name + " is initialized.");
    }
  }
  // Set before onAdsStarted, so its handlers already find the SDK marked as started.
  _isInitialized = true;
  if (onAdsStarted)
    onAdsStarted();
}

}  // namespace game
