#include "engine/sdk/desktop/DesktopAppUpdate.h"

#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {
constexpr OverlayWords TITLE{"Update available", "有可用更新"};
constexpr OverlayWords STORE{"Store update", "商店更新"};
constexpr OverlayWords UPDATE{"Update", "更新"};
constexpr OverlayWords LATER{"Later", "稍后"};

// What the prompt says about the version waiting in the store.
std::string UpdateBody(OverlayLanguage language, const ProductIdentity& product, int versionCode) {
  const std::string version = std::to_string(versionCode);
  const std::string name = product.name.In(language);
  return language == OverlayLanguage::Chinese
             ? "商店中已有" + name + "的新版本（" + version + "）。立即更新，继续畅玩。"
             : "Version " + version + " of " + name +
                   " is in the store. Update now to keep playing.";
}
}  // namespace

DesktopAppUpdate::DesktopAppUpdate(Engine& engine, ProductIdentity product)
    : engine_(engine), product_(std::move(product)), log_(SdkCallLog::Of(engine)) {}

int DesktopAppUpdate::CurrentVersionCode() const {
  int major = 0;
  int minor = 0;
  int patch = 0;
  std::sscanf(product_.version.c_str(), "%d.%d.%d", &major, &minor, &patch);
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
  const int current = CurrentVersionCode();
  pending_.Schedule(0.3, [operation, hasStore, available, current] {
    operation->succeeded = hasStore;
    if (hasStore) {
      operation->info.availableVersionCode = available;
      operation->info.availability = available > current ? UpdateAvailability::UpdateAvailable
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
  // An open prompt, or info that reports no update, shows nothing new and leaves the result fields
  // untouched. Completion goes through the queue, so the caller has the operation in hand first.
  if (prompt_ || info.availability != UpdateAvailability::UpdateAvailable) {
    pending_.Schedule(0.0, [operation] { operation->Complete(); });
    return operation;
  }
  // Held until Finish, which is how the button press finds the operation to complete. The kind in
  // the options affects only the log: immediate and flexible updates get the same prompt.
  flow_ = operation;
  const OverlayLanguage language = DesktopOverlay::LanguageOf(engine_);
  SceneObject& screen = DesktopOverlay::CreateScreen(engine_, "UpdatePrompt", DesktopOverlay::DIM);
  SceneObject& panel = DesktopOverlay::AddPanel(engine_, screen, "Panel", {0.0f, 0.0f},
                                                {840.0f, 460.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(panel, "Platform", STORE.In(language), {0.0f, 190.0f}, {760.0f, 36.0f},
                           DesktopOverlay::SMALL_SIZE, DesktopOverlay::MUTED);
  DesktopOverlay::AddLabel(panel, "Title", TITLE.In(language), {0.0f, 135.0f}, {760.0f, 64.0f},
                           DesktopOverlay::TITLE_SIZE, DesktopOverlay::INK);
  DesktopOverlay::AddLabel(panel, "Body", UpdateBody(language, product_, info.availableVersionCode),
                           {0.0f, 30.0f}, {740.0f, 120.0f}, DesktopOverlay::BODY_SIZE,
                           DesktopOverlay::INK);
  DesktopOverlay::AddButton(engine_, panel, "ButtonUpdate", UPDATE.In(language), {-140.0f, -130.0f},
                            {240.0f, 80.0f}, DesktopOverlay::PRIMARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopAppUpdate::Accept>(this));
  DesktopOverlay::AddButton(engine_, panel, "ButtonCloseDialog", LATER.In(language),
                            {140.0f, -130.0f}, {240.0f, 80.0f}, DesktopOverlay::SECONDARY)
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
  // Moving the pointer out leaves flow_ empty before Complete runs, so the operation cannot be
  // completed a second time from here.
  if (auto flow = std::move(flow_)) {
    // The desktop has no store to install from: an accepted update is as far as it goes.
    flow->succeeded = accepted;
    flow->Complete();
  }
  pending_.Schedule(0.0, [this] { engine_.Suspend(false); });
}

}  // namespace engine
