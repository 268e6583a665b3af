#include "engine/sdk/desktop/DesktopGameServices.h"

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

DesktopGameServices::DesktopGameServices(Engine& engine, std::vector<Row> rows)
    : engine_(engine), log_(SdkCallLog::Of(engine)), rows_(std::move(rows)) {}

void DesktopGameServices::Update() {
  pending_.Advance(engine_.GetTime().UnscaledDeltaTime());
}

void DesktopGameServices::Activate() {
  log_.Record("gameServices", "Activate");
}

void DesktopGameServices::SignIn(std::function<void(bool success)> done) {
  log_.Record("gameServices", "SignIn");
  pending_.Schedule(SIGN_IN_DELAY_SECONDS, [this, done = std::move(done)] {
    signedIn_ = true;
    if (done)
      done(true);
  });
}

void DesktopGameServices::ReportScore(long long score, const std::string& leaderboardId,
                                      std::function<void(bool success)> done) {
  log_.Record("gameServices", "ReportScore", {std::to_string(score), leaderboardId});
  bool ok = signedIn_ && !leaderboardId.empty();
  if (!ok)
    Log::Warning("DesktopGameServices: score refused (not signed in or no leaderboard)");
  auto* store = engine_.Find<SettingsStore>();
  if (ok && store) {
    // The settings store keeps ints: a larger score is kept at the largest int.
    const int value =
        score > INT_MAX ? INT_MAX : (score < INT_MIN ? INT_MIN : static_cast<int>(score));
    const std::string key = REPORTED_KEY_PREFIX + leaderboardId;
    if (!store->HasKey(key) || store->GetInt(key, 0) < value)
      ok = store->SetInt(key, value);
  }
  pending_.Schedule(0.0, [ok, done = std::move(done)] {
    if (done)
      done(ok);
  });
}

void DesktopGameServices::ShowLeaderboards() {
  log_.Record("gameServices", "ShowLeaderboards");
  if (screen_)
    return;
  SceneObject& screen =
      DesktopOverlay::CreateScreen(engine_, "LeaderboardScreen", Color::Hex(0x2E3A59));
  DesktopOverlay::AddPanel(screen, "Panel", {0.0f, 0.0f}, {820.0f, 600.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(screen, "Title", "Leaderboards", {0.0f, 240.0f}, {760.0f, 70.0f}, 48.0f,
                           DesktopOverlay::INK);
  const auto* store = engine_.Find<SettingsStore>();
  float y = 140.0f;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const int best = store ? store->GetInt(rows_[i].scoreKey, 0) : 0;
    const std::string name = "LeaderboardRow" + std::to_string(i);
    DesktopOverlay::AddLabel(screen, name, rows_[i].title, {-140.0f, y}, {440.0f, 60.0f}, 36.0f,
                             DesktopOverlay::INK)
        .alignment = TextAlign::MiddleLeft;
    DesktopOverlay::AddLabel(screen, name + "Score", std::to_string(best), {230.0f, y},
                             {200.0f, 60.0f}, 40.0f, DesktopOverlay::INK)
        .alignment = TextAlign::MiddleRight;
    y -= 80.0f;
  }
  DesktopOverlay::AddButton(screen, "ButtonCloseDialog", "Close", {0.0f, -230.0f}, {240.0f, 80.0f},
                            DesktopOverlay::PRIMARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopGameServices::CloseLeaderboards>(this));
  screen_ = &screen;
  // The platform's screen takes over the display, as on a phone.
  engine_.Suspend(true);
}

void DesktopGameServices::CloseLeaderboards() {
  SceneObject* screen = screen_.Get();
  if (!screen)
    return;
  screen->Destroy();
  screen_.Reset();
  pending_.Schedule(0.0, [this] { engine_.Suspend(false); });
}

}  // namespace engine
