#pragma once
// ConsentService: the phone's privacy-message SDK. It learns whether the user's region needs
// advertising consent, shows the consent form when it does, keeps the answer across runs, and
// offers the privacy options form later. Every completion reaches the game on the frame loop.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where the SDK should pretend the device is, for testing the form.
enum class DebugGeography { Disabled, Eea, NotEea };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct ConsentError {
  int code = 0;
  std::string message;
};

enum class PrivacyOptionsRequirement { Unknown, Required, NotRequired };

class ConsentService {
 public:
  // Runs with an error, or with none on success.
  using Done = std::function<void(std::optional<ConsentError> error)>;

  virtual ~ConsentService() = default;

  // Asks the SDK's server what this user must be asked.
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) = 0;
  // True when ads may be requested under the consent stored now.
  virtual bool CanRequestAds() const = 0;
  virtual PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const = 0;
  // Shows the consent form when the user still has to answer it; `done` runs when the flow has
  // ended (form dismissed, or no form needed).
  virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
  // Shows the privacy options form; `done` runs when it is dismissed.
  virtual void ShowPrivacyOptionsForm(Done done) = 0;
  // Forgets the stored consent.
  virtual void Reset() = 0;
};

}  // namespace engine
