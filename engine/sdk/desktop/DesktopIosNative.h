#pragma once
// DesktopIosNative: the iOS native side on the desktop. The tracking request is the system's
// dialog (allow, or ask not to track: ButtonCloseDialog), answered to the named object like the
// native side answers; the rating and product pages are noted in the log.

#include <string>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/sdk/IosNative.h"
#include "engine/sdk/desktop/ProductIdentity.h"

namespace engine {

class Engine;
class SceneObject;
class SdkCallLog;

class DesktopIosNative final : public EngineModule, public IosNative {
 public:
  // `product`: the program the screens speak for.
  DesktopIosNative(Engine& engine, ProductIdentity product);

  void RequestTrackingAuthorization(const std::string& replyObject,
                                    const std::string& replyMethod) override;
  void OpenRatingPage() override;
  void ShowAppDetail(const std::string& appId) override;

 private:
  void Answer(bool allowed);
  void Allow() { Answer(true); }
  void Deny() { Answer(false); }

  Engine& engine_;
  ProductIdentity product_;
  SdkCallLog& log_;
  Ref<SceneObject> dialog_;
  std::string replyObject_;
  std::string replyMethod_;
};

}  // namespace engine
