#pragma once
// DesktopConsent: the privacy-message SDK as a player on the desktop sees it. Whether the
// simulated region needs consent is a setting; when it does, the first launch shows the consent
// form as a dialog, and the privacy options stay available as a dialog too. The answer is kept in
// the settings store like a phone SDK keeps it, so a returning user is not asked again. A forced
// update error is a setting as well, to see the game start its ads after a failed update.

#include <string>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/sdk/ConsentService.h"
#include "engine/sdk/PendingCallbacks.h"
#include "engine/sdk/desktop/ProductIdentity.h"

namespace engine {

class Engine;
class SceneObject;
class SdkCallLog;
class SettingsStore;

class DesktopConsent final : public EngineModule, public ConsentService {
 public:
  // 1: the simulated region needs consent (default 0).
  static constexpr const char* REGION_KEY = "DesktopConsent_regionNeedsConsent";
  // 1: every update fails as without a network (default 0).
  static constexpr const char* UPDATE_ERROR_KEY = "DesktopConsent_updateError";
  // The stored state: what the user must be asked, and what they answered.
  static constexpr const char* STATUS_KEY = "DesktopConsent_status";
  static constexpr const char* CHOICE_KEY = "DesktopConsent_personalisedAds";
  static constexpr const char* PRIVACY_KEY = "DesktopConsent_privacyOptions";
  static constexpr double UPDATE_DELAY_SECONDS = 0.3;

  // The stored consent status.
  enum class Status { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };

  // `product`: the program the screens speak for.
  DesktopConsent(Engine& engine, ProductIdentity product);

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) override;
  bool CanRequestAds() const override;
  PrivacyOptionsRequirement PrivacyOptionsRequirementStatus() const override;
  void LoadAndShowConsentFormIfRequired(Done done) override;
  void ShowPrivacyOptionsForm(Done done) override;
  void Reset() override;

  void Update() override;

  // The dialog's buttons: the user's answer; closing keeps the answer given before, or none.
  enum class Answer { Consent, DoNotConsent, Close };
  void AnswerDialog(Answer answer);

 private:
  Status StoredStatus() const;
  int GetInt(const char* key, int fallback) const;
  void SetInt(const char* key, int value);
  void OpenDialog(const std::string& title, const std::string& body, Done done);
  void OnConsent() { AnswerDialog(Answer::Consent); }
  void OnDoNotConsent() { AnswerDialog(Answer::DoNotConsent); }
  void OnClose() { AnswerDialog(Answer::Close); }

  Engine& engine_;
  ProductIdentity product_;
  SdkCallLog& log_;
  PendingCallbacks pending_;
  Ref<SceneObject> dialog_;
  Done dialogDone_;
};

}  // namespace engine
