/*
 * Stands in for the iOS native layer by logging calls; a tracking request also stores its reply
 * names, which a later Answer uses to send the message.
 */
#include "engine/sdk/fake/FakeIosNative.h"

#include "engine/sdk/NativeMessageReceiver.h"
#include "engine/sdk/SdkCallLog.h"

namespace engine {

FakeIosNative::FakeIosNative(Engine& engine) : engine_(engine), log_(SdkCallLog::Of(engine)) {}

bool FakeIosNative::Answer(const std::string& answer) {
  if (replyObject_.empty())
    return false;
  return SendNativeMessage(engine_, replyObject_, replyMethod_, answer);
}

void FakeIosNative::RequestTrackingAuthorization(const std::string& replyObject,
                                                 const std::string& replyMethod) {
  log_.Record("ios", "RequestTrackingAuthorization", {replyObject, replyMethod});
  // Answer does not clear these names, so it can be repeated until the next request overwrites
  // them.
  replyObject_ = replyObject;
  replyMethod_ = replyMethod;
}

void FakeIosNative::OpenRatingPage() {
  log_.Record("ios", "OpenRatingPage");
}

void FakeIosNative::ShowAppDetail(const std::string& appId) {
  log_.Record("ios", "ShowAppDetail", {appId});
}

}  // namespace engine
