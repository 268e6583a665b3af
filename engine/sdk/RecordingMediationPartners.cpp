/*
 * Turns each partner call into two records: the latest text of the setting in values_, and an
 * entry in the shared call log under the service "ads". Repeating a call overwrites the first but
 * adds another entry to the second. Calls with one fixed setting go through Put; those with a
 * caller-chosen key or several values write to both places themselves.
 */
#include "engine/sdk/RecordingMediationPartners.h"

#include "engine/sdk/SdkCallLog.h"

namespace engine {
namespace {
std::string BoolText(bool value) {
  return value ? "true" : "false";
}
}  // namespace

const char* DataUseConsentKindName(DataUseConsentKind kind) {
  return kind == DataUseConsentKind::Gdpr ? "GDPR" : "CCPA";
}

const char* DataUseConsentValueName(DataUseConsentValue value) {
  switch (value) {
    case DataUseConsentValue::Behavioral:
      return "behavioral";
    case DataUseConsentValue::NonBehavioral:
      return "nonBehavioral";
    case DataUseConsentValue::OptInSale:
      return "optInSale";
    case DataUseConsentValue::OptOutSale:
      return "optOutSale";
  }
  return "unknown";
}

// The log gets the value without the setting, because the call name already identifies it:
// PartnerASetDoNotSell(true) stores "A.doNotSell" -> "true" and logs {"true"}.
void RecordingMediationPartners::Put(const std::string& call, const std::string& setting,
                                     const std::string& value) {
  values_[setting] = value;
  log_.Record("ads", call, {value});
}

void RecordingMediationPartners::PartnerASetHasUserConsent(bool consent) {
  Put("PartnerASetHasUserConsent", "A.hasUserConsent", BoolText(consent));
}

void RecordingMediationPartners::PartnerASetDoNotSell(bool doNotSell) {
  Put("PartnerASetDoNotSell", "A.doNotSell", BoolText(doNotSell));
}

void RecordingMediationPartners::PartnerBSetConsent(bool consent) {
  Put("PartnerBSetConsent", "B.consent", BoolText(consent));
}

void RecordingMediationPartners::PartnerBSetMetaData(const std::string& key,
                                                     const std::string& value) {
  // The key becomes part of the setting name, so values under different keys are kept side by
  // side.
  values_["B.metaData." + key] = value;
  log_.Record("ads", "PartnerBSetMetaData", {key, value});
}

void RecordingMediationPartners::PartnerCSetConsentMetaData(const std::string& key, bool value) {
  values_["C.metaData." + key] = BoolText(value);
  log_.Record("ads", "PartnerCSetConsentMetaData", {key, BoolText(value)});
}

void RecordingMediationPartners::PartnerDAddDataUseConsent(DataUseConsentKind kind,
                                                           DataUseConsentValue value) {
  // Each kind holds one value: OptInSale and then OptOutSale for Ccpa leaves "D.dataUse.CCPA" ->
  // "optOutSale", while the log lists both calls.
  values_[std::string("D.dataUse.") + DataUseConsentKindName(kind)] =
      DataUseConsentValueName(value);
  log_.Record("ads", "PartnerDAddDataUseConsent",
              {DataUseConsentKindName(kind), DataUseConsentValueName(value)});
}

void RecordingMediationPartners::PartnerESetGdprStatus(bool consent,
                                                       const std::string& consentMessageVersion) {
  values_["E.gdprStatus"] = BoolText(consent);
  values_["E.gdprVersion"] = consentMessageVersion;
  log_.Record("ads", "PartnerESetGdprStatus", {BoolText(consent), consentMessageVersion});
}

void RecordingMediationPartners::PartnerESetCcpaStatus(bool doNotSell) {
  Put("PartnerESetCcpaStatus", "E.ccpaStatus", BoolText(doNotSell));
}

void RecordingMediationPartners::PartnerFUpdateGdprConsent(
    const std::map<std::string, std::string>& consent) {
  std::vector<std::string> args;
  // The map iterates in key order, so the logged arguments do not depend on how the caller filled
  // it. Keys absent from this call keep their earlier values, and an empty map still logs a call,
  // with no arguments.
  for (const auto& [key, value] : consent) {
    values_["F." + key] = value;
    args.push_back(key + "=" + value);
  }
  log_.Record("ads", "PartnerFUpdateGdprConsent", std::move(args));
}

std::string RecordingMediationPartners::Value(const std::string& setting) const {
  auto it = values_.find(setting);
  // A setting stored as an empty string reads the same as an unset one; Values() tells them apart.
  return it == values_.end() ? std::string() : it->second;
}

}  // namespace engine
