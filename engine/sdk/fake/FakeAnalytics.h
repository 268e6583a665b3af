#pragma once
// FakeAnalytics: the analytics SDK for tests: a scripted dependency status and latency, and the
// events in the order they were logged.

#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/PendingCallbacks.h"

namespace engine {

class Engine;
class SdkCallLog;

class FakeAnalytics final : public EngineModule, public Analytics {
 public:
  explicit FakeAnalytics(Engine& engine);

  DependencyStatus dependencyStatus = DependencyStatus::Available;
  int latencyFrames = 0;
  const std::vector<std::string>& Events() const { return events_; }
  SdkCallLog& Calls() const { return log_; }

  void CheckAndFixDependencies(std::function<void(DependencyStatus status)> done) override;
  void LogEvent(const std::string& name) override;

  void Update() override { pending_.Advance(1.0); }

 private:
  SdkCallLog& log_;
  PendingCallbacks pending_;
  std::vector<std::string> events_;
};

}  // namespace engine
