/*
 * Keeps one bounded call history per engine: Of finds or creates it, Record appends to it, and the
 * queries scan it from oldest to newest.
 */
#include "engine/sdk/SdkCallLog.h"

#include "engine/core/Engine.h"
#include "engine/core/StateWriter.h"

namespace engine {

std::string SdkCall::ToString() const {
  std::string text = service + "." + name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0)
      text += ", ";
    text += args[i];
  }
  return text + ")";
}

SdkCallLog& SdkCallLog::Of(Engine& engine) {
  if (SdkCallLog* log = engine.Find<SdkCallLog>())
    return *log;
  SdkCallLog& log = engine.Provide(std::make_unique<SdkCallLog>());
  // This runs only when the log is created, so a section list provided to the engine later gets no
  // "sdk" section.
  if (auto* sections = engine.Find<StateSections>()) {
    // The log is owned by the engine, as is the section list, so the pointer outlives the writer.
    sections->Register("sdk", [&log](StateWriter& out) {
      out.BeginArray("sdk");
      for (const SdkCall& call : log.Calls())
        out.Field("", call.ToString());
      out.EndArray();
    });
  }
  return log;
}

void SdkCallLog::Record(std::string service, std::string name, std::vector<std::string> args) {
  // Making room before the append holds the size at 2000 and keeps the remaining calls in order.
  if (calls_.size() >= CAPACITY)
    calls_.erase(calls_.begin());
  calls_.push_back({std::move(service), std::move(name), std::move(args)});
}

std::vector<SdkCall> SdkCallLog::Find(std::string_view service, std::string_view name) const {
  std::vector<SdkCall> found;
  for (const SdkCall& call : calls_) {
    // An empty name matches every operation of the service; Count has no such case and compares
    // the name exactly.
    if (call.service == service && (name.empty() || call.name == name))
      found.push_back(call);
  }
  return found;
}

std::size_t SdkCallLog::Count(std::string_view service, std::string_view name) const {
  std::size_t count = 0;
  for (const SdkCall& call : calls_) {
    if (call.service == service && call.name == name)
      ++count;
  }
  return count;
}

}  // namespace engine
