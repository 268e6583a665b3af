#include "engine/sdk/desktop/DesktopIosNative.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/NativeMessageReceiver.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"

namespace engine {

DesktopIosNative::DesktopIosNative(Engine& engine)
    : engine_(engine), log_(SdkCallLog::Of(engine)) {}

void DesktopIosNative::RequestTrackingAuthorization(const std::string& replyObject,
                                                    const std::string& replyMethod) {
  log_.Record("ios", "RequestTrackingAuthorization", {replyObject, replyMethod});
  if (dialog_)
    return;
  replyObject_ = replyObject;
  replyMethod_ = replyMethod;
  SceneObject& screen =
      DesktopOverlay::CreateScreen(engine_, "TrackingDialog", DesktopOverlay::DIM);
  DesktopOverlay::AddPanel(screen, "Panel", {0.0f, 0.0f}, {760.0f, 420.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(screen, "Body",
                           "Allow Boss Dash to track your activity across other companies' apps "
                           "and websites?",
                           {0.0f, 80.0f}, {700.0f, 140.0f}, 32.0f, DesktopOverlay::INK);
  DesktopOverlay::AddButton(screen, "ButtonAllowTracking", "Allow", {0.0f, -40.0f}, {420.0f, 72.0f},
                            DesktopOverlay::SECONDARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopIosNative::Allow>(this));
  DesktopOverlay::AddButton(screen, "ButtonCloseDialog", "Ask App Not to Track", {0.0f, -140.0f},
                            {420.0f, 72.0f}, DesktopOverlay::SECONDARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopIosNative::Deny>(this));
  dialog_ = &screen;
}

void DesktopIosNative::Answer(bool allowed) {
  if (SceneObject* screen = dialog_.Get())
    screen->Destroy();
  dialog_.Reset();
  log_.Record("ios", "TrackingAnswered", {allowed ? "true" : "false"});
  SendNativeMessage(engine_, replyObject_, replyMethod_, allowed ? "true" : "false");
}

void DesktopIosNative::OpenRatingPage() {
  log_.Record("ios", "OpenRatingPage");
  Log::Info("DesktopIosNative: the App Store rating page would open here");
}

void DesktopIosNative::ShowAppDetail(const std::string& appId) {
  log_.Record("ios", "ShowAppDetail", {appId});
  Log::Info("DesktopIosNative: the App Store page of app " + appId + " would open here");
}

}  // namespace engine
