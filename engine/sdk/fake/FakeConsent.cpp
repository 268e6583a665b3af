/*
 * Keeps a small consent state that getters read at once and that delayed answers may change. A
 * request copies its scripted answer, waits its latency in frames, applies any scripted change on
 * success and then calls back with an error or nothing.
 */
#include "engine/sdk/fake/FakeConsent.h"

#include "engine/sdk/SdkCallLog.h"

namespace engine {

FakeConsent::FakeConsent(Engine& engine) : log_(SdkCallLog::Of(engine)) {}

std::optional<ConsentError> FakeConsent::ErrorOf(const FakeAnswer& answer) {
  // NoFill counts as an error here too, and every failure carries the code 1.
  if (answer.outcome == FakeOutcome::Success)
    return std::nullopt;
  return ConsentError{1, answer.message};
}

void FakeConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) {
  // The ids are joined into one log field: "a" and "b" become "a|b", and no ids give an empty
  // field.
  std::string devices;
  for (const auto& id : parameters.debugSettings.testDeviceHashedIds)
    devices += (devices.empty() ? "" : "|") + id;
  log_.Record(
      "consent", "RequestConsentInfoUpdate",
      {parameters.tagForUnderAgeOfConsent ? "underAge" : "notUnderAge",
       parameters.debugSettings.debugGeography == DebugGeography::Disabled ? "geographyDisabled"
                                                                           : "geographySet",
       devices});
  lastParameters_ = parameters;
  const FakeAnswer answer = updateAnswer;
  pending_.Schedule(answer.latencyFrames, [this, answer, done = std::move(done)] {
    // A failed update leaves the state alone, and an unset optional keeps its current value.
    // Changes come before the callback, so the callback can already query the new state.
    if (answer.outcome == FakeOutcome::Success) {
      if (canRequestAdsAfterUpdate)
        canRequestAds = *canRequestAdsAfterUpdate;
      if (privacyOptionsAfterUpdate)
        privacyOptions = *privacyOptionsAfterUpdate;
    }
    done(ErrorOf(answer));
  });
}

bool FakeConsent::CanRequestAds() const {
  log_.Record("consent", "CanRequestAds");
  return canRequestAds;
}

PrivacyOptionsRequirement FakeConsent::PrivacyOptionsRequirementStatus() const {
  log_.Record("consent", "PrivacyOptionsRequirementStatus");
  return privacyOptions;
}

void FakeConsent::LoadAndShowConsentFormIfRequired(Done done) {
  log_.Record("consent", "LoadAndShowConsentFormIfRequired");
  const FakeAnswer answer = formAnswer;
  pending_.Schedule(answer.latencyFrames, [this, answer, done = std::move(done)] {
    if (answer.outcome == FakeOutcome::Success && canRequestAdsAfterForm)
      canRequestAds = *canRequestAdsAfterForm;
    done(ErrorOf(answer));
  });
}

void FakeConsent::ShowPrivacyOptionsForm(Done done) {
  log_.Record("consent", "ShowPrivacyOptionsForm");
  const FakeAnswer answer = privacyFormAnswer;
  // This form changes no consent state, whatever its outcome.
  pending_.Schedule(answer.latencyFrames,
                    [answer, done = std::move(done)] { done(ErrorOf(answer)); });
}

void FakeConsent::Reset() {
  log_.Record("consent", "Reset");
  // Both values return to their initial state. Scripted answers and callbacks already pending are
  // kept, so a pending success can still change the state afterwards.
  canRequestAds = false;
  privacyOptions = PrivacyOptionsRequirement::Unknown;
}

}  // namespace engine
