#pragma once
// DesktopAnalytics: the analytics SDK on the desktop: each event is appended as one JSON line to
// a file in the data directory, and the events of the run are listed under "analytics" in the
// state dump.

#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/PendingCallbacks.h"

namespace engine {

class Engine;
class SdkCallLog;

class DesktopAnalytics final : public EngineModule, public Analytics {
 public:
  // Inside the data directory.
  static constexpr const char* EVENTS_FILE = "analytics.jsonl";

  explicit DesktopAnalytics(Engine& engine);

  void CheckAndFixDependencies(std::function<void(DependencyStatus status)> done) override;
  void LogEvent(const std::string& name) override;
  const std::vector<std::string>& Events() const { return events_; }

  void Update() override;

 private:
  [[nodiscard]] bool Append(const std::string& line);

  Engine& engine_;
  SdkCallLog& log_;
  PendingCallbacks pending_;
  std::vector<std::string> events_;
};

}  // namespace engine
