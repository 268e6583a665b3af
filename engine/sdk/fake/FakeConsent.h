#pragma once
// FakeConsent: the privacy-message SDK for tests. The test sets what the SDK knows (may ads be
// requested, are privacy options required), what each request answers and how its answer changes
// that knowledge; every call lands in the SDK call log under "consent".

#include <optional>

#include "engine/core/EngineModule.h"
#include "engine/sdk/ConsentService.h"
#include "engine/sdk/PendingCallbacks.h"
#include "engine/sdk/fake/FakeAnswer.h"

namespace engine {

class Engine;
class SdkCallLog;

class FakeConsent final : public EngineModule, public ConsentService {
 public:
  explicit FakeConsent(Engine& engine);

  // What the SDK knows now.
  bool canRequestAds = false;
  PrivacyOptionsRequirement privacyOptions = PrivacyOptionsRequirement::Unknown;

  // Scripted answers, and what a successful answer changes.
  FakeAnswer updateAnswer;
  std::optional<bool> canRequestAdsAfterUpdate;
  std::optional<PrivacyOptionsRequirement> privacyOptionsAfterUpdate;
  FakeAnswer formAnswer;
  std::optional<bool> canRequestAdsAfterForm;
  FakeAnswer privacyFormAnswer;

  // The parameters of the last update request.
  const std::optional<ConsentRequestParameters>& LastParameters() const { return lastParameters_; }
  SdkCallLog& Calls() const { return log_; }

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) override;
  bool CanRequestAds() const override;
  PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const override;
  void LoadAndShowConsentFormIfRequired(Done done) override;
  void ShowPrivacyOptionsForm(Done done) override;
  void Reset() override;

  void Update() override { pending_.Advance(1.0); }

 private:
  static std::optional<ConsentError> ErrorOf(const FakeAnswer& answer);

  SdkCallLog& log_;
  PendingCallbacks pending_;
  std::optional<ConsentRequestParameters> lastParameters_;
};

}  // namespace engine
