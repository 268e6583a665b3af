#include "engine/sdk/desktop/DesktopAnalytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StateWriter.h"
#include "engine/io/Files.h"
#include "engine/sdk/SdkCallLog.h"

namespace engine {

DesktopAnalytics::DesktopAnalytics(Engine& engine) : engine_(engine), log_(SdkCallLog::Of(engine)) {
  if (auto* sections = engine.Find<StateSections>()) {
    // The engine owns both this module and the section list.
    sections->Register("analytics", [this](StateWriter& out) {
      out.BeginArray("analytics");
      for (const std::string& name : events_)
        out.Field("", name);
      out.EndArray();
    });
  }
}

void DesktopAnalytics::Update() {
  pending_.Advance(engine_.GetTime().UnscaledDeltaTime());
}

void DesktopAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus status)> done) {
  log_.Record("analytics", "CheckAndFixDependencies");
  // The desktop needs nothing but a place to write its events.
  const bool writable = engine_.Find<Files>() != nullptr;
  pending_.Schedule(0.0, [writable, done = std::move(done)] {
    if (done)
      done(writable ? DependencyStatus::Available : DependencyStatus::UnavailableMissing);
  });
}

void DesktopAnalytics::LogEvent(const std::string& name) {
  log_.Record("analytics", "LogEvent", {name});
  if (name.empty()) {
    Log::Warning("DesktopAnalytics: an event without a name is dropped");
    return;
  }
  events_.push_back(name);
  const nlohmann::json line = {{"event", name},
                               {"time", engine_.GetWallClock().UtcNow().ToString()},
                               {"frame", engine_.GetTime().FrameCount()}};
  if (!Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)))
    Log::Warning("DesktopAnalytics: could not append to " + std::string(EVENTS_FILE));
}

bool DesktopAnalytics::Append(const std::string& line) {
  auto* files = engine_.Find<Files>();
  return files && files->AppendText(EVENTS_FILE, line + '\n');
}

}  // namespace engine
