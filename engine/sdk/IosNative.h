#pragma once
// IosNative: the iOS side of the game outside the engine: the App Tracking Transparency request,
// the app's rating page and an App Store product page. The native side answers by a message to a
// scene object found by name (NativeMessageReceiver), the way a phone's native code reaches a game.

#include <string>

namespace engine {

class IosNative {
 public:
  virtual ~IosNative() = default;

  // Asks the user whether the app may track them; the answer ("true" or "false") goes to the
  // receiver on the object `replyObject`, as the message `replyMethod`.
  virtual void RequestTrackingAuthorization(const std::string& replyObject,
                                            const std::string& replyMethod) = 0;
  // Lets the user rate the app.
  virtual void OpenRatingPage() = 0;
  // Shows the App Store page of the app `appId`.
  virtual void ShowAppDetail(const std::string& appId) = 0;
};

}  // namespace engine
