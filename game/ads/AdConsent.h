#pragma once
// AdConsent: the ad service's start-up half. It gathers the user's advertising consent through
// the consent SDK, passes the choice to the mediation partners and starts the advertising SDK
// once, whatever the outcome of the consent flow; it keeps the settings screen's privacy button
// enabled only while the consent SDK says privacy options must be offered.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/sdk/Advertising.h"
#include "engine/sdk/ConsentService.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace game {

class AdConsent : public engine::Tracked {
 public:
  using Hook = engine::Callback<void()>;

  // The consent SDK's test device (a 15-digit identifier of ours).
  static constexpr const char* TEST_DEVICE_ID = "356938035643809";

  explicit AdConsent(engine::Engine& engine);
  AdConsent(const AdConsent&) = delete;
  AdConsent& operator=(const AdConsent&) = delete;

  // Run as the advertising SDK's start is requested, and once it has started. Set by the owner.
  Hook onAdsStarting;
  Hook onAdsStarted;

  std::vector<std::string> TestDeviceIds;
  void Init(bool isAuthorized);
  bool CanRequestAds() const;
  engine::Button* privacyButton() const { return _privacyButton.Get(); }
  void SetPrivacyButton(engine::Button* button);
  void ShowPrivacyOptionsForm();
  void ResetConsentInformation();

  // The SDK start: none (not started, or the start failed), false (requested), true (started).
  const std::optional<bool>& isInitialized() const { return _isInitialized; }
  bool isAuthorizedConsent() const { return _isAuthorizedConsent; }

 private:
  engine::Advertising* Sdk() const;
  engine::ConsentService* Consent() const;
  void InitConsent();
  void UpdatePrivacyButton();
  void InitAds();
  void OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error);
  void OnConsentFormDone(const std::optional<engine::ConsentError>& error);
  void OnPrivacyOptionsFormDone(const std::optional<engine::ConsentError>& error);
  void OnInitialized(const std::optional<engine::InitializationStatus>& initStatus);

  engine::Engine& engine_;
  std::optional<bool> _isInitialized;
  bool _isAuthorizedConsent = false;
  engine::Ref<engine::Button> _privacyButton;
};

}  // namespace game
