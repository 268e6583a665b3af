#pragma once
// FakeAppUpdate: the in-app update service for tests: a scripted information answer with its
// availability, a scripted update flow, every call in the SDK call log under "appUpdate".

#include "engine/core/EngineModule.h"
#include "engine/sdk/AppUpdateService.h"
#include "engine/sdk/PendingCallbacks.h"
#include "engine/sdk/fake/FakeAnswer.h"

namespace engine {

class Engine;
class SdkCallLog;

class FakeAppUpdate final : public EngineModule, public AppUpdateService {
 public:
  explicit FakeAppUpdate(Engine& engine);

  FakeAnswer infoAnswer;
  UpdateAvailability availability = UpdateAvailability::UpdateNotAvailable;
  FakeAnswer flowAnswer;
  // The options of the last started update.
  const AppUpdateOptions* LastOptions() const { return hasOptions_ ? &lastOptions_ : nullptr; }
  SdkCallLog& Calls() const { return log_; }

  std::shared_ptr<AppUpdateInfoOperation> GetAppUpdateInfo() override;
  std::shared_ptr<AppUpdateFlowOperation> StartUpdate(const AppUpdateInfo& info,
                                                      const AppUpdateOptions& options) override;

  void Update() override { pending_.Advance(1.0); }

 private:
  SdkCallLog& log_;
  PendingCallbacks pending_;
  AppUpdateOptions lastOptions_;
  bool hasOptions_ = false;
};

}  // namespace engine
