#pragma once
// Analytics: the phone's analytics SDK: a check that its dependencies are present, and named
// events. Events are taken whether or not the check has finished.

#include <functional>
#include <string>

namespace engine {

// The outcome of the dependency check; only Available lets the SDK send.
enum class DependencyStatus { Available = 0, UnavailableDisabled, UnavailableMissing, Unknown };

class Analytics {
 public:
  virtual ~Analytics() = default;

  // Starts the check; `done` runs once with its outcome, on the frame loop.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus status)> done) = 0;
  virtual void LogEvent(const std::string& name) = 0;
};

}  // namespace engine
