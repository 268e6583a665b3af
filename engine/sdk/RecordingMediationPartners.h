#pragma once
// RecordingMediationPartners: the six partners' consent calls as the desktop simulator and the
// fake take them: each call goes into the SDK call log, and the last value of each setting is
// kept so a test or a player can see what every partner was told.

#include <map>
#include <string>

#include "engine/sdk/MediationPartners.h"

namespace engine {

class SdkCallLog;

class RecordingMediationPartners final : public MediationPartners {
 public:
  explicit RecordingMediationPartners(SdkCallLog& log) : log_(log) {}

  void PartnerASetHasUserConsent(bool consent) override;
  void PartnerASetDoNotSell(bool doNotSell) override;
  void PartnerBSetConsent(bool consent) override;
  void PartnerBSetMetaData(const std::string& key, const std::string& value) override;
  void PartnerCSetConsentMetaData(const std::string& key, bool value) override;
  void PartnerDAddDataUseConsent(DataUseConsentKind kind, DataUseConsentValue value) override;
  void PartnerESetGdprStatus(bool consent, const std::string& consentMessageVersion) override;
  void PartnerESetCcpaStatus(bool doNotSell) override;
  void PartnerFUpdateGdprConsent(const std::map<std::string, std::string>& consent) override;

  // The last value of every setting, by "partner.setting" ("A.hasUserConsent" -> "true").
  const std::map<std::string, std::string>& Values() const { return values_; }
  // The value of one setting, or "" when it was never set.
  std::string Value(const std::string& setting) const;

 private:
  void Put(const std::string& call, const std::string& setting, const std::string& value);

  SdkCallLog& log_;
  std::map<std::string, std::string> values_;
};

const char* DataUseConsentKindName(DataUseConsentKind kind);
const char* DataUseConsentValueName(DataUseConsentValue value);

}  // namespace engine
