/*
 * Sends named events to the engine's analytics service and copies them to the log. The overloads
 * without an engine take it from the running App and forward to the others, which look the service
 * up on each call and do without it if there is none.
 */
#include "game/platform/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/Analytics.h"
#include "game/shell/App.h"

namespace game {

// Without an App this returns silently, whereas LogEvent warns about the dropped event.
void AnalyticsManager::Init() {
  if (App* app = App::instance())
    Init(app->GetEngine());
}

void AnalyticsManager::LogEvent(const std::string& eventName) {
  if (App* app = App::instance()) {
    LogEvent(app->GetEngine(), eventName);
  } else {
    engine::Log::Warning("AnalyticsManager: no game running, event dropped: " + eventName);
  }
}

void AnalyticsManager::Init(engine::Engine& engine) {
  auto* analytics = engine.Find<engine::Analytics>();
  if (!analytics) {
    engine::Log::Warning("AnalyticsManager: no analytics service");
    return;
  }
  // Events are logged whatever the check finds; the outcome is only reported.
  analytics->CheckAndFixDependencies([](engine::DependencyStatus status) {
    // The callback captures nothing, so it does not depend on Init still running when the result
    // arrives.
    if (status == engine::DependencyStatus::Available) {
      engine::Log::Info("Analytics is available");
      return;
    }
    engine::Log::Info("Could not resolve all analytics dependencies");
    engine::Log::Error("Could not resolve all analytics dependencies: " +
                       std::to_string(static_cast<int>(status)));
  });
}

void AnalyticsManager::LogEvent(engine::Engine& engine, const std::string& eventName) {
  if (auto* analytics = engine.Find<engine::Analytics>())
    analytics->LogEvent(eventName);
  // Written even without a service, so the log shows the event either way.
  engine::Log::Info(eventName);
}

}  // namespace game
