/*
 * Plays the native iOS side with an overlay dialog for the tracking question and log lines for the
 * store pages. A tracking request remembers which object and method to answer, then opens the
 * dialog. Either button leads to Answer, which closes the dialog and sends "true" or "false" to
 * that receiver by name. Every request and answer is also recorded in the SDK call log.
 */
#include "engine/sdk/desktop/DesktopIosNative.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/NativeMessageReceiver.h"
#include "engine/sdk/SdkCallLog.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/ui/Button.h"

namespace engine {
namespace {
constexpr OverlayWords PURPOSE{"Your data will be used to show you ads that suit you.",
                               "你的数据将用于向你展示更合适的广告。"};
constexpr OverlayWords ALLOW{"Allow", "允许"};
constexpr OverlayWords ASK_NOT_TO_TRACK{"Ask App Not to Track", "要求 App 不跟踪"};

// The system's tracking question about the app, in the overlay's language.
std::string Question(OverlayLanguage language, const ProductIdentity& product) {
  // The product name follows the overlay language too, falling back to English when the product
  // has no Chinese name.
  const std::string name = product.name.In(language);
  return language == OverlayLanguage::Chinese
             ? "是否允许“" + name + "”跟踪你在其他公司的 App 和网站上的活动？"
             : "Allow “" + name +
                   "” to track your activity across other companies' apps and websites?";
}
}  // namespace

DesktopIosNative::DesktopIosNative(Engine& engine, ProductIdentity product)
    : engine_(engine), product_(std::move(product)), log_(SdkCallLog::Of(engine)) {}

void DesktopIosNative::RequestTrackingAuthorization(const std::string& replyObject,
                                                    const std::string& replyMethod) {
  log_.Record("ios", "RequestTrackingAuthorization", {replyObject, replyMethod});
  // A request made while the dialog is open is recorded and then dropped. The check comes before
  // the reply names are stored, so the answer still goes to the first requester.
  if (dialog_)
    return;
  replyObject_ = replyObject;
  replyMethod_ = replyMethod;
  const OverlayLanguage language = DesktopOverlay::LanguageOf(engine_);
  SceneObject& screen =
      DesktopOverlay::CreateScreen(engine_, "TrackingDialog", DesktopOverlay::DIM);
  SceneObject& panel = DesktopOverlay::AddPanel(engine_, screen, "Panel", {0.0f, 0.0f},
                                                {760.0f, 480.0f}, DesktopOverlay::PANEL);
  DesktopOverlay::AddLabel(panel, "Body", Question(language, product_), {0.0f, 135.0f},
                           {680.0f, 130.0f}, 34.0f, DesktopOverlay::INK);
  DesktopOverlay::AddLabel(panel, "Purpose", PURPOSE.In(language), {0.0f, 40.0f}, {680.0f, 60.0f},
                           DesktopOverlay::SMALL_SIZE, DesktopOverlay::MUTED);
  // Both buttons share one size and colour. Their centres are 110 apart and each is 76 high, which
  // leaves a gap of 34 between them.
  DesktopOverlay::AddButton(engine_, panel, "ButtonAllowTracking", ALLOW.In(language),
                            {0.0f, -60.0f}, {440.0f, 76.0f}, DesktopOverlay::SECONDARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopIosNative::Allow>(this));
  DesktopOverlay::AddButton(engine_, panel, "ButtonCloseDialog", ASK_NOT_TO_TRACK.In(language),
                            {0.0f, -170.0f}, {440.0f, 76.0f}, DesktopOverlay::SECONDARY)
      .onClick.Add(Callback<void()>::Bind<&DesktopIosNative::Deny>(this));
  dialog_ = &screen;
}

// Shared end of both buttons. The dialog reference is cleared before the message goes out, so a
// receiver that asks again from its reply gets past the open-dialog check in
// RequestTrackingAuthorization.
void DesktopIosNative::Answer(bool allowed) {
  if (SceneObject* screen = dialog_.Get())
    screen->Destroy();
  dialog_.Reset();
  log_.Record("ios", "TrackingAnswered", {allowed ? "true" : "false"});
  // The reply is text, not a bool, so the receiving method has to compare against exactly "true"
  // or "false".
  SendNativeMessage(engine_, replyObject_, replyMethod_, allowed ? "true" : "false");
}

void DesktopIosNative::OpenRatingPage() {
  log_.Record("ios", "OpenRatingPage");
  Log::Info("DesktopIosNative: the App Store rating page would open here");
}

// Nothing opens here: the app id appears only in the call log and the information line.
void DesktopIosNative::ShowAppDetail(const std::string& appId) {
  log_.Record("ios", "ShowAppDetail", {appId});
  Log::Info("DesktopIosNative: the App Store page of app " + appId + " would open here");
}

}  // namespace engine
