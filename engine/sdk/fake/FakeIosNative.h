#pragma once
// FakeIosNative: the iOS native side for tests: records every call under "ios" and lets the test
// deliver the tracking answer the way the native side would, by a message to the named object.

#include <string>

#include "engine/sdk/IosNative.h"

namespace engine {

class Engine;
class SdkCallLog;

class FakeIosNative final : public IosNative {
 public:
  explicit FakeIosNative(Engine& engine);

  // Sends `answer` to the object and method of the last tracking request; false when none was
  // made or nobody received it.
  bool Answer(const std::string& answer);
  SdkCallLog& Calls() const { return log_; }

  void RequestTrackingAuthorization(const std::string& replyObject,
                                    const std::string& replyMethod) override;
  void OpenRatingPage() override;
  void ShowAppDetail(const std::string& appId) override;

 private:
  Engine& engine_;
  SdkCallLog& log_;
  std::string replyObject_;
  std::string replyMethod_;
};

}  // namespace engine
