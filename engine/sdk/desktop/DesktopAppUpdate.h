#pragma once
// DesktopAppUpdate: the in-app update on the desktop. A newer version is configured by a setting
// (its version code); when it is higher than this build's, the check reports an update and the
// immediate flow is a full-screen prompt that sends the application to the background while
// open. The store's update exists only on Android, so elsewhere the check fails.

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/sdk/AppUpdateService.h"
#include "engine/sdk/PendingCallbacks.h"
#include "engine/sdk/desktop/ProductIdentity.h"

namespace engine {

class Engine;
class SceneObject;
class SdkCallLog;

class DesktopAppUpdate final : public EngineModule, public AppUpdateService {
 public:
  // The version code of the simulated store's newest build (default 0: none newer).
  static constexpr const char* AVAILABLE_VERSION_KEY = "DesktopAppUpdate_availableVersion";

  // `product`: the program the screens speak for.
  DesktopAppUpdate(Engine& engine, ProductIdentity product);

  // This build's version code (the product's version): major * 10000 + minor * 100 + patch.
  int CurrentVersionCode() const;

  std::shared_ptr<AppUpdateInfoOperation> GetAppUpdateInfo() override;
  std::shared_ptr<AppUpdateFlowOperation> StartUpdate(const AppUpdateInfo& info,
                                                      const AppUpdateOptions& options) override;

  void Update() override;

 private:
  void Finish(bool accepted);
  void Accept() { Finish(true); }
  void Decline() { Finish(false); }

  Engine& engine_;
  ProductIdentity product_;
  SdkCallLog& log_;
  PendingCallbacks pending_;
  Ref<SceneObject> prompt_;
  std::shared_ptr<AppUpdateFlowOperation> flow_;
};

}  // namespace engine
