#include "engine/sdk/desktop/DesktopConsent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"

namespace engine {

DesktopConsent::DesktopConsent(Engine& engine) : engine_(engine), log_(SdkCallLog::Of(engine)) {}

void DesktopConsent::Update() {
  pending_.Advance(engine_.GetTime().UnscaledDeltaTime());
}

int DesktopConsent::GetInt(const char* key, int fallback) const {
  const auto* store = engine_.Find<SettingsStore>();
  return store ? store->GetInt(key, fallback) : fallback;
}

void DesktopConsent::SetInt(const char* key, int value) {
  if (auto* store = engine_.Find<SettingsStore>())
    store->SetInt(key, value);
}

DesktopConsent::Status DesktopConsent::StoredStatus() const {
  const int value = GetInt(STATUS_KEY, 0);
  return value >= 0 && value <= 3 ? static_cast<Status>(value) : Status::Unknown;
}

void DesktopConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              Done done) {
  log_.Record("consent", "RequestConsentInfoUpdate",
              {parameters.tagForUnderAgeOfConsent ? "underAge" : "notUnderAge"});
  pending_.Schedule(UPDATE_DELAY_SECONDS, [this, parameters, done = std::move(done)] {
    if (GetInt(UPDATE_ERROR_KEY, 0) != 0) {
      done(ConsentError{2, "simulated network error"});
      return;
    }
    bool needsConsent = GetInt(REGION_KEY, 0) != 0;
    if (parameters.debugSettings.debugGeography == DebugGeography::Eea)
      needsConsent = true;
    if (parameters.debugSettings.debugGeography == DebugGeography::NotEea)
      needsConsent = false;
    if (needsConsent) {
      if (StoredStatus() != Status::Obtained)
        SetInt(STATUS_KEY, static_cast<int>(Status::Required));
      SetInt(PRIVACY_KEY, static_cast<int>(PrivacyOptionsRequirement::Required));
    } else {
      SetInt(STATUS_KEY, static_cast<int>(Status::NotRequired));
      SetInt(PRIVACY_KEY, static_cast<int>(PrivacyOptionsRequirement::NotRequired));
    }
    done(std::nullopt);
  });
}

bool DesktopConsent::CanRequestAds() const {
  const Status status = StoredStatus();
  return status == Status::Obtained || status == Status::NotRequired;
}

PrivacyOptionsRequirement DesktopConsent::PrivacyOptionsRequirementStatus() const {
  const int value = GetInt(PRIVACY_KEY, 0);
  return value >= 0 && value <= 2 ? static_cast<PrivacyOptionsRequirement>(value)
                                  : PrivacyOptionsRequirement::Unknown;
}

void DesktopConsent::LoadAndShowConsentFormIfRequired(Done done) {
  log_.Record("consent", "LoadAndShowConsentFormIfRequired");
  if (StoredStatus() != Status::Required) {
    pending_.Schedule(0.0, [done = std::move(done)] { done(std::nullopt); });
    return;
  }
  OpenDialog("Your privacy",
             "Boss Dash and its ad partners would like to use your data to show ads that suit "
             "you. You can change your choice at any time in Settings > Privacy options.",
             std::move(done));
}

void DesktopConsent::ShowPrivacyOptionsForm(Done done) {
  log_.Record("consent", "ShowPrivacyOptionsForm");
  const std::string current =
      GetInt(CHOICE_KEY, 0) ? "You allow personalised ads." : "You do not allow personalised ads.";
  OpenDialog("Privacy options", current + " Choose again below.", std::move(done));
}

void DesktopConsent::OpenDialog(const std::string& title, const std::string& body, Done done) {
  if (dialog_) {
    // One form at a time, as the phone SDK allows.
    pending_.Schedule(0.0, [done = std::move(done)] {
      done(ConsentError{3, "a consent form is already showing"});
    });
    return;
  }
  dialogDone_ = std::move(done);
  SceneObject& screen = DesktopOverlay::CreateScreen(engine_, "ConsentDialog", DesktopOverlay::DIM);
  DesktopOverlay::AddPanel(screen, "Panel", {0.0f, 0.0f}, {860.0f, 520.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(screen, "Title", title, {0.0f, 190.0f}, {780.0f, 70.0f}, 48.0f,
                           DesktopOverlay::INK);
  DesktopOverlay::AddLabel(screen, "Body", body, {0.0f, 50.0f}, {760.0f, 180.0f}, 30.0f,
                           DesktopOverlay::INK);
  DesktopOverlay::AddButton(screen, "ButtonConsent", "Consent", {-190.0f, -110.0f}, {320.0f, 80.0f},
                            DesktopOverlay::PRIMARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopConsent::OnConsent>(this));
  DesktopOverlay::AddButton(screen, "ButtonDoNotConsent", "Do not consent", {190.0f, -110.0f},
                            {320.0f, 80.0f}, DesktopOverlay::SECONDARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopConsent::OnDoNotConsent>(this));
  DesktopOverlay::AddButton(screen, "ButtonCloseDialog", "Close", {0.0f, -210.0f}, {200.0f, 64.0f},
                            DesktopOverlay::SECONDARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopConsent::OnClose>(this));
  dialog_ = &screen;
}

void DesktopConsent::AnswerDialog(Answer answer) {
  if (!dialog_)
    return;
  if (SceneObject* screen = dialog_.Get())
    screen->Destroy();
  dialog_.Reset();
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
  dialogDone_ = nullptr;
  if (done)
    pending_.Schedule(0.0, [done = std::move(done)] { done(std::nullopt); });
}

void DesktopConsent::Reset() {
  log_.Record("consent", "Reset");
  if (auto* store = engine_.Find<SettingsStore>()) {
    store->DeleteKey(STATUS_KEY);
    store->DeleteKey(CHOICE_KEY);
    store->DeleteKey(PRIVACY_KEY);
  }
}

}  // namespace engine
