/*
 * Runs the update check as a task that waits for the service's answer and, when an update is
 * available, hands over to a second task for the update flow. Without a service both tasks end at
 * once.
 */
#include "game/platform/AppUpdateMan.h"

#include "engine/core/Engine.h"

namespace game {

void AppUpdateMan::OnBegin() {
  appUpdateManager = GetEngine().Find<engine::AppUpdateService>();
  StartTask(CheckForUpdate());
}

void AppUpdateMan::UpdateApp() {
  StartTask(CheckForUpdate());
}

engine::TimedTask AppUpdateMan::CheckForUpdate() {
  if (!appUpdateManager)
    co_return;
  // The shared pointer keeps the operation alive while the task is suspended on it.
  std::shared_ptr<engine::AppUpdateInfoOperation> request = appUpdateManager->GetAppUpdateInfo();
  if (!request)
    co_return;
  co_await request;
  // A failed check ends quietly; the next begin asks again.
  if (!request->succeeded)
    co_return;
  const engine::AppUpdateInfo info = request->info;
  const engine::AppUpdateOptions options = engine::AppUpdateOptions::ImmediateAppUpdateOptions();
  if (info.availability == engine::UpdateAvailability::UpdateAvailable)
    StartTask(StartImmediateUpdate(info, options));
}

// Takes its arguments by value: CheckForUpdate does not wait for this task, so its locals may be
// gone while this one is suspended.
engine::TimedTask AppUpdateMan::StartImmediateUpdate(engine::AppUpdateInfo appUpdateInfoResult,
                                                     engine::AppUpdateOptions appUpdateOptions) {
  if (!appUpdateManager)
    co_return;
  std::shared_ptr<engine::AppUpdateFlowOperation> flow =
      appUpdateManager->StartUpdate(appUpdateInfoResult, appUpdateOptions);
  if (flow)
    co_await flow;
}

}  // namespace game
