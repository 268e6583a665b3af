#pragma once
// SdkCallLog: every call the game made into the phone SDKs, in order, with its arguments. The
// desktop simulators and the fakes write here; tests read it and the state dump lists it under
// "sdk", so a run can be checked for what it asked of the platform.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

struct SdkCall {
  std::string service;  // "ads", "consent", "gameServices", ...
  std::string name;     // the operation, as the interface names it
  std::vector<std::string> args;

  // "ads.LoadInterstitial(placement)".
  std::string ToString() const;
};

class SdkCallLog {
 public:
  // The engine's log, provided on first use; it registers the "sdk" section of the state dump
  // when the engine has one.
  static SdkCallLog& Of(Engine& engine);

  void Record(std::string service, std::string name, std::vector<std::string> args = {});

  const std::vector<SdkCall>& Calls() const { return calls_; }
  // The calls of one service and, when given, of one operation.
  std::vector<SdkCall> Find(std::string_view service, std::string_view name = {}) const;
  std::size_t Count(std::string_view service, std::string_view name) const;
  void Clear() { calls_.clear(); }

  // The recorded log keeps this many calls; older ones are dropped, so a long run cannot grow
  // without bound.
  static constexpr std::size_t CAPACITY = 2000;

 private:
  std::vector<SdkCall> calls_;
};

}  // namespace engine
