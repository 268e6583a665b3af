/*
 * Answers update checks and update flows with operations that are returned unfinished and
 * completed from a frame-driven queue. Each call copies its scripted answer first, so a test must
 * set the script before the call.
 */
#include "engine/sdk/fake/FakeAppUpdate.h"

#include "engine/sdk/SdkCallLog.h"

namespace engine {

FakeAppUpdate::FakeAppUpdate(Engine& engine) : log_(SdkCallLog::Of(engine)) {}

std::shared_ptr<AppUpdateInfoOperation> FakeAppUpdate::GetAppUpdateInfo() {
  log_.Record("appUpdate", "GetAppUpdateInfo");
  auto operation = std::make_shared<AppUpdateInfoOperation>();
  const FakeAnswer answer = infoAnswer;
  const UpdateAvailability available = availability;
  pending_.Schedule(answer.latencyFrames, [operation, answer, available] {
    operation->succeeded = answer.outcome == FakeOutcome::Success;
    // The availability is filled in only on success; a failed check leaves the operation's default
    // value.
    if (operation->succeeded)
      operation->info.availability = available;
    operation->Complete();
  });
  return operation;
}

std::shared_ptr<AppUpdateFlowOperation> FakeAppUpdate::StartUpdate(
    const AppUpdateInfo&, const AppUpdateOptions& options) {
  log_.Record("appUpdate", "StartUpdate",
              {options.kind == AppUpdateOptions::Kind::Immediate ? "immediate" : "flexible",
               options.allowAssetPackDeletion ? "allowAssetPackDeletion" : "keepAssetPacks"});
  // The options are kept as soon as the call is made, even if the flow later fails. The flag makes
  // LastOptions return null until then.
  lastOptions_ = options;
  hasOptions_ = true;
  auto operation = std::make_shared<AppUpdateFlowOperation>();
  const FakeAnswer answer = flowAnswer;
  pending_.Schedule(answer.latencyFrames, [operation, answer] {
    operation->succeeded = answer.outcome == FakeOutcome::Success;
    operation->Complete();
  });
  return operation;
}

}  // namespace engine
