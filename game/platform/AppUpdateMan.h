#pragma once
// AppUpdateMan: asks the app store's in-app update service, each time its object begins, whether
// a newer version is published, and if so starts the store's immediate update flow.

#include "engine/core/SceneScript.h"
#include "engine/sdk/AppUpdateService.h"

namespace game {

class AppUpdateMan : public engine::SceneScript {
  ENGINE_COMPONENT(AppUpdateMan)
 public:
  AppUpdateMan() = default;
  AppUpdateMan(const AppUpdateMan& other) : engine::SceneScript(other) {}

  // Checks again.
  void UpdateApp();

  // The update client; the engine's update service, found when the script begins.
  engine::AppUpdateService* appUpdateManager = nullptr;

 protected:
  void OnBegin() override;

 private:
  engine::TimedTask CheckForUpdate();
  engine::TimedTask StartImmediateUpdate(engine::AppUpdateInfo appUpdateInfoResult,
                                         engine::AppUpdateOptions appUpdateOptions);
};

}  // namespace game
