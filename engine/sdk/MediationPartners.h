#pragma once
// MediationPartners: the consent calls of the six ad networks the advertising SDK mediates. Each
// network takes the user's choice in its own shape, and must have it before the SDK starts.

#include <map>
#include <string>

namespace engine {

// The kinds of data-use consent partner D takes, and the values it accepts for them.
enum class DataUseConsentKind { Gdpr, Ccpa };
enum class DataUseConsentValue { Behavioral, NonBehavioral, OptInSale, OptOutSale };

class MediationPartners {
 public:
  virtual ~MediationPartners() = default;

  // Partner A.
  virtual void PartnerASetHasUserConsent(bool consent) = 0;
  virtual void PartnerASetDoNotSell(bool doNotSell) = 0;
  // Partner B.
  virtual void PartnerBSetConsent(bool consent) = 0;
  virtual void PartnerBSetMetaData(const std::string& key, const std::string& value) = 0;
  // Partner C.
  virtual void PartnerCSetConsentMetaData(const std::string& key, bool value) = 0;
  // Partner D.
  virtual void PartnerDAddDataUseConsent(DataUseConsentKind kind, DataUseConsentValue value) = 0;
  // Partner E.
  virtual void PartnerESetGdprStatus(bool consent, const std::string& consentMessageVersion) = 0;
  virtual void PartnerESetCcpaStatus(bool doNotSell) = 0;
  // Partner F.
  virtual void PartnerFUpdateGdprConsent(const std::map<std::string, std::string>& consent) = 0;
};

}  // namespace engine
