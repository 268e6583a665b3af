/*
 * Records analytics events in call order and answers the dependency check from a queue advanced
 * once per frame.
 */
#include "engine/sdk/fake/FakeAnalytics.h"

#include "engine/sdk/SdkCallLog.h"

namespace engine {

FakeAnalytics::FakeAnalytics(Engine& engine) : log_(SdkCallLog::Of(engine)) {}

void FakeAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus status)> done) {
  log_.Record("analytics", "CheckAndFixDependencies");
  // The status is copied now, so a later change does not alter an answer already pending.
  const DependencyStatus status = dependencyStatus;
  pending_.Schedule(latencyFrames, [status, done = std::move(done)] {
    if (done)
      done(status);
  });
}

void FakeAnalytics::LogEvent(const std::string& name) {
  log_.Record("analytics", "LogEvent", {name});
  events_.push_back(name);
}

}  // namespace engine
