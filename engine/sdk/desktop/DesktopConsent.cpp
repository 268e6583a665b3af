#include "engine/sdk/desktop/DesktopConsent.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {
constexpr OverlayWords CONSENT_TITLE{"Your privacy", "你的隐私"};
// Follows the product's name.
constexpr OverlayWords CONSENT_BODY{
    " and its ad partners would like to use your data to show ads that suit you. You can change "
    "your choice at any time in Settings > Privacy options.",
    "及其广告合作伙伴希望使用你的数据，为你展示更合适的广告。你可随时在“设置 > 隐私选项”中更改。"};
constexpr OverlayWords OPTIONS_TITLE{"Privacy options", "隐私选项"};
constexpr OverlayWords ALLOWED{"You allow personalised ads.", "你已允许个性化广告。"};
constexpr OverlayWords NOT_ALLOWED{"You do not allow personalised ads.", "你未允许个性化广告。"};
constexpr OverlayWords CHOOSE_AGAIN{" Choose again below.", "请在下方重新选择。"};
constexpr OverlayWords CONSENT{"Consent", "同意"};
constexpr OverlayWords DO_NOT_CONSENT{"Do not consent", "不同意"};
constexpr OverlayWords CLOSE{"Close", "关闭"};
constexpr OverlayWords PARTNERS{"Privacy and ad partners", "隐私与广告合作伙伴"};
}  // namespace

DesktopConsent::DesktopConsent(Engine& engine, ProductIdentity product)
    : engine_(engine), product_(std::move(product)), log_(SdkCallLog::Of(engine)) {}

void DesktopConsent::Update() {
  pending_.Advance(engine_.GetTime().UnscaledDeltaTime());
}

int DesktopConsent::GetInt(const char* key, int fallback) const {
  const auto* store = engine_.Find<SettingsStore>();
  return store ? store->GetInt(key, fallback) : fallback;
}

void DesktopConsent::SetInt(const char* key, int value) {
  auto* store = engine_.Find<SettingsStore>();
  // Reads show a change that waits for the file; one the store refused is asked for again at the
  // next start.
  if (store && !store->SetInt(key, value))
    Log::Info(std::string("DesktopConsent: ") + key + " is not in the settings file yet");
}

DesktopConsent::Status DesktopConsent::StoredStatus() const {
  const int value = GetInt(STATUS_KEY, 0);
  // The range is checked before the cast, so a stray setting such as 7 reads as Unknown and not as
  // a value outside the checked range.
  return value >= 0 && value <= 3 ? static_cast<Status>(value) : Status::Unknown;
}

void DesktopConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              Done done) {
  log_.Record("consent", "RequestConsentInfoUpdate",
              {parameters.tagForUnderAgeOfConsent ? "underAge" : "notUnderAge"});
  pending_.Schedule(UPDATE_DELAY_SECONDS, [this, parameters, done = std::move(done)] {
    // The settings are read when the delay ends, so a change made in the meantime still counts. A
    // forced error leaves the stored status alone, and a consent obtained earlier goes on allowing
    // ads.
    if (GetInt(UPDATE_ERROR_KEY, 0) != 0) {
      done(ConsentError{2, "simulated network error"});
      return;
    }
    // The region setting decides first, and a debug geography of Eea or NotEea then overrides it:
    // a non-zero region together with NotEea needs no consent.
    bool needsConsent = GetInt(REGION_KEY, 0) != 0;
    if (parameters.debugSettings.debugGeography == DebugGeography::Eea)
      needsConsent = true;
    if (parameters.debugSettings.debugGeography == DebugGeography::NotEea)
      needsConsent = false;
    if (needsConsent) {
      // An answer already given must survive the update, or the form would come back after each
      // request.
      if (StoredStatus() != Status::Obtained)
        SetInt(STATUS_KEY, static_cast<int>(Status::Required));
      SetInt(PRIVACY_KEY, static_cast<int>(PrivacyOptionsRequirement::Required));
    } else {
      // This replaces even Obtained. If a later update finds that consent is needed again, the
      // status becomes Required and the player is asked once more.
      SetInt(STATUS_KEY, static_cast<int>(Status::NotRequired));
      SetInt(PRIVACY_KEY, static_cast<int>(PrivacyOptionsRequirement::NotRequired));
    }
    done(std::nullopt);
  });
}

bool DesktopConsent::CanRequestAds() const {
  const Status status = StoredStatus();
  // The stored choice plays no part: a player who refused also has the status Obtained, and ads
  // may be requested.
  return status == Status::Obtained || status == Status::NotRequired;
}

PrivacyOptionsRequirement DesktopConsent::PrivacyOptionsRequirementStatus() const {
  const int value = GetInt(PRIVACY_KEY, 0);
  return value >= 0 && value <= 2 ? static_cast<PrivacyOptionsRequirement>(value)
                                  : PrivacyOptionsRequirement::Unknown;
}

void DesktopConsent::LoadAndShowConsentFormIfRequired(Done done) {
  log_.Record("consent", "LoadAndShowConsentFormIfRequired");
  // Any status but Required counts as nothing to ask and reports success without a form. The
  // status is set by RequestConsentInfoUpdate, so that has to finish first.
  if (StoredStatus() != Status::Required) {
    pending_.Schedule(0.0, [done = std::move(done)] { done(std::nullopt); });
    return;
  }
  const OverlayLanguage language = DesktopOverlay::LanguageOf(engine_);
  OpenDialog(CONSENT_TITLE.In(language), product_.name.In(language) + CONSENT_BODY.In(language),
             std::move(done));
}

void DesktopConsent::ShowPrivacyOptionsForm(Done done) {
  log_.Record("consent", "ShowPrivacyOptionsForm");
  const OverlayLanguage language = DesktopOverlay::LanguageOf(engine_);
  // Any non-zero value counts as allowed, and a choice never made reads as not allowed. The form
  // opens whatever the stored privacy requirement says.
  const OverlayWords& current = GetInt(CHOICE_KEY, 0) ? ALLOWED : NOT_ALLOWED;
  OpenDialog(OPTIONS_TITLE.In(language), current.In(language) + CHOOSE_AGAIN.In(language),
             std::move(done));
}

void DesktopConsent::OpenDialog(const std::string& title, const std::string& body, Done done) {
  if (dialog_) {
    // One form at a time, as the phone SDK allows.
    pending_.Schedule(0.0, [done = std::move(done)] {
      done(ConsentError{3, "a consent form is already showing"});
    });
    return;
  }
  // Stored only once no other form is open, so a second request cannot displace the callback of
  // the first.
  dialogDone_ = std::move(done);
  const OverlayLanguage language = DesktopOverlay::LanguageOf(engine_);
  SceneObject& screen = DesktopOverlay::CreateScreen(engine_, "ConsentDialog", DesktopOverlay::DIM);
  SceneObject& panel = DesktopOverlay::AddPanel(engine_, screen, "Panel", {0.0f, 0.0f},
                                                {900.0f, 580.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(panel, "Platform", PARTNERS.In(language), {0.0f, 245.0f},
                           {820.0f, 36.0f}, DesktopOverlay::SMALL_SIZE, DesktopOverlay::MUTED);
  DesktopOverlay::AddLabel(panel, "Title", title, {0.0f, 190.0f}, {820.0f, 64.0f},
                           DesktopOverlay::TITLE_SIZE, DesktopOverlay::INK);
  DesktopOverlay::AddLabel(panel, "Body", body, {0.0f, 60.0f}, {780.0f, 170.0f},
                           DesktopOverlay::BODY_SIZE, DesktopOverlay::INK);
  DesktopOverlay::AddButton(engine_, panel, "ButtonConsent", CONSENT.In(language),
                            {-190.0f, -100.0f}, {340.0f, 80.0f}, DesktopOverlay::PRIMARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopConsent::OnConsent>(this));
  DesktopOverlay::AddButton(engine_, panel, "ButtonDoNotConsent", DO_NOT_CONSENT.In(language),
                            {190.0f, -100.0f}, {340.0f, 80.0f}, DesktopOverlay::SECONDARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopConsent::OnDoNotConsent>(this));
  DesktopOverlay::AddButton(engine_, panel, "ButtonCloseDialog", CLOSE.In(language),
                            {0.0f, -215.0f}, {220.0f, 64.0f}, DesktopOverlay::MUTED)
      .onClick.Add(Callback<void()>::Bind<&DesktopConsent::OnClose>(this));
  dialog_ = &screen;
}

void DesktopConsent::AnswerDialog(Answer answer) {
  // The first answer empties dialog_, so another press on the same form finds nothing to do and
  // cannot store a second choice.
  if (!dialog_)
    return;
  if (SceneObject* screen = dialog_.Get())
    screen->Destroy();
  dialog_.Reset();
  // Closing keeps the earlier choice: a stored 1 stays 1, and with none stored the options form
  // goes on saying not allowed.
  if (answer != Answer::Close)
    SetInt(CHOICE_KEY, answer == Answer::Consent ? 1 : 0);
  // Any answer, closing included, ends the form: the SDK then lets ads be requested, personalised
  // only when the user agreed.
  SetInt(STATUS_KEY, static_cast<int>(Status::Obtained));
  log_.Record(
      "consent", "FormAnswered",
      {answer == Answer::Consent ? "consent"
                                 : (answer == Answer::DoNotConsent ? "doNotConsent" : "closed")});
  Done done = std::move(dialogDone_);
  // A moved-from callback is not guaranteed to be empty, so it is cleared explicitly.
  dialogDone_ = nullptr;
  if (done)
    pending_.Schedule(0.0, [done = std::move(done)] { done(std::nullopt); });
}

void DesktopConsent::Reset() {
  log_.Record("consent", "Reset");
  if (auto* store = engine_.Find<SettingsStore>()) {
    for (const char* key : {STATUS_KEY, CHOICE_KEY, PRIVACY_KEY}) {
      if (!store->DeleteKey(key))
        Log::Info(std::string("DesktopConsent: ") + key +
                  " is not cleared from the settings file yet");
    }
  }
}

}  // namespace engine
