#include "engine/sdk/desktop/DesktopAppUpdate.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"

namespace engine {

DesktopAppUpdate::DesktopAppUpdate(Engine& engine)
    : engine_(engine), log_(SdkCallLog::Of(engine)) {}

int DesktopAppUpdate::CurrentVersionCode() {
  int major = 0;
  int minor = 0;
  int patch = 0;
  std::sscanf(BOSSDASH_VERSION, "%d.%d.%d", &major, &minor, &patch);
  return major * 10000 + minor * 100 + patch;
}

void DesktopAppUpdate::Update() {
  pending_.Advance(engine_.GetTime().UnscaledDeltaTime());
}

std::shared_ptr<AppUpdateInfoOperation> DesktopAppUpdate::GetAppUpdateInfo() {
  log_.Record("appUpdate", "GetAppUpdateInfo");
  auto operation = std::make_shared<AppUpdateInfoOperation>();
  const auto* device = engine_.Find<Device>();
  const bool hasStore = device && device->GetPlatform() == Platform::Android;
  const auto* store = engine_.Find<SettingsStore>();
  const int available = store ? store->GetInt(AVAILABLE_VERSION_KEY, 0) : 0;
  pending_.Schedule(0.3, [operation, hasStore, available] {
    operation->succeeded = hasStore;
    if (hasStore) {
      operation->info.availableVersionCode = available;
      operation->info.availability = available > CurrentVersionCode()
                                         ? UpdateAvailability::UpdateAvailable
                                         : UpdateAvailability::UpdateNotAvailable;
    }
    operation->Complete();
  });
  return operation;
}

std::shared_ptr<AppUpdateFlowOperation> DesktopAppUpdate::StartUpdate(
    const AppUpdateInfo& info, const AppUpdateOptions& options) {
  log_.Record("appUpdate", "StartUpdate",
              {std::to_string(info.availableVersionCode),
               options.kind == AppUpdateOptions::Kind::Immediate ? "immediate" : "flexible"});
  auto operation = std::make_shared<AppUpdateFlowOperation>();
  if (prompt_ || info.availability != UpdateAvailability::UpdateAvailable) {
    pending_.Schedule(0.0, [operation] { operation->Complete(); });
    return operation;
  }
  flow_ = operation;
  SceneObject& screen = DesktopOverlay::CreateScreen(engine_, "UpdatePrompt", Color::Hex(0x2E3A59));
  DesktopOverlay::AddPanel(screen, "Panel", {0.0f, 0.0f}, {820.0f, 440.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(screen, "Title", "Update available", {0.0f, 140.0f}, {760.0f, 70.0f},
                           48.0f, DesktopOverlay::INK);
  DesktopOverlay::AddLabel(screen, "Body",
                           "Version " + std::to_string(info.availableVersionCode) +
                               " of Boss Dash is in the store. Update now to keep playing.",
                           {0.0f, 40.0f}, {740.0f, 120.0f}, 30.0f, DesktopOverlay::INK);
  DesktopOverlay::AddButton(screen, "ButtonUpdate", "Update", {-140.0f, -120.0f}, {240.0f, 80.0f},
                            DesktopOverlay::PRIMARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopAppUpdate::Accept>(this));
  DesktopOverlay::AddButton(screen, "ButtonCloseDialog", "Later", {140.0f, -120.0f},
                            {240.0f, 80.0f}, DesktopOverlay::SECONDARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopAppUpdate::Decline>(this));
  prompt_ = &screen;
  engine_.Suspend(true);
  return operation;
}

void DesktopAppUpdate::Finish(bool accepted) {
  if (SceneObject* screen = prompt_.Get())
    screen->Destroy();
  prompt_.Reset();
  log_.Record("appUpdate", accepted ? "Accepted" : "Declined");
  if (auto flow = std::move(flow_)) {
    // The desktop has no store to install from: an accepted update is as far as it goes.
    flow->succeeded = accepted;
    flow->Complete();
  }
  pending_.Schedule(0.0, [this] { engine_.Suspend(false); });
}

}  // namespace engine
