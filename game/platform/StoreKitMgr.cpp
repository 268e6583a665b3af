#include "game/platform/StoreKitMgr.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/sdk/IosNative.h"
#include "game/shell/App.h"

namespace game {

StoreKitMgr* StoreKitMgr::Instance() {
  App* app = App::instance();
  return app ? &Instance(app->GetEngine()) : nullptr;
}

StoreKitMgr& StoreKitMgr::Instance(engine::Engine& engine) {
  StoreKitMgr* live = engine.Find<StoreKitMgr>();
  if (live && !live->Object().IsDestroyPending())
    return *live;
  // Made straight in the kept scene: it belongs to no scene a load would replace.
  engine::SceneObject& object = engine.Scenes().KeptScene().CreateObject(OBJECT_NAME);
  StoreKitMgr& made = object.AddComponent<StoreKitMgr>();
  object.KeepAcrossLoads();
  engine.RegisterInstance(made);
  return made;
}

// Copies the list, appends and swaps it in. When another thread got there first, the failed
// exchange loads the newer list into current, and the copy is made again from that, so neither
// change is lost.
void StoreKitMgr::AddOnAuthorizationRequestDone(const AppTrackingTransparencyDelegate& handler) {
  if (!handler)
    return;
  std::shared_ptr<const HandlerList> current = OnAuthorizationRequestDone.load();
  for (;;) {
    auto next = std::make_shared<HandlerList>(*current);
    next->push_back(handler);
    if (OnAuthorizationRequestDone.compare_exchange_weak(current, std::move(next)))
      return;
  }
}

bool StoreKitMgr::RemoveOnAuthorizationRequestDone(const AppTrackingTransparencyDelegate& handler) {
  std::shared_ptr<const HandlerList> current = OnAuthorizationRequestDone.load();
  for (;;) {
    auto next = std::make_shared<HandlerList>(*current);
    auto it = std::find(next->rbegin(), next->rend(), handler);
    if (it == next->rend())
      return false;
    // Turns the reverse iterator into a forward one to the same element: removing A from [A, B, A]
    // erases index 2 and leaves [A, B].
    next->erase(std::next(it).base());
    if (OnAuthorizationRequestDone.compare_exchange_weak(current, std::move(next)))
      return true;
  }
}

std::size_t StoreKitMgr::OnAuthorizationRequestDoneCount() const {
  return OnAuthorizationRequestDone.load()->size();
}

// A run without a device counts as not iOS.
bool StoreKitMgr::IsIos() const {
  const auto* device = GetEngine().Find<engine::Device>();
  return device && device->GetPlatform() == engine::Platform::IOS;
}

void StoreKitMgr::RequestTrackingAuthorization() {
  if (!IsIos())
    return;
  if (auto* native = GetEngine().Find<engine::IosNative>())
    native->RequestTrackingAuthorization(OBJECT_NAME, ANSWER_METHOD);
}

void StoreKitMgr::GoToCommnet() {
  if (!IsIos())
    return;
  if (auto* native = GetEngine().Find<engine::IosNative>())
    native->OpenRatingPage();
}

void StoreKitMgr::ShowAppDetail(const std::string& appid) {
  if (!IsIos())
    return;
  if (auto* native = GetEngine().Find<engine::IosNative>())
    native->ShowAppDetail(appid);
}

void StoreKitMgr::OnAppAuthorizationRequestDone(const std::string& isAuthorized) {
  // Holding this snapshot lets a handler add or remove subscriptions during the loop; such changes
  // count from the next answer on.
  const std::shared_ptr<const HandlerList> handlers = OnAuthorizationRequestDone.load();
  if (handlers->empty())
    return;
  const bool authorized = isAuthorized == "true";
  for (const AppTrackingTransparencyDelegate& handler : *handlers)
    handler(authorized);
}

void StoreKitMgr::OnNativeMessage(const std::string& method, const std::string& argument) {
  if (method == ANSWER_METHOD) {
    OnAppAuthorizationRequestDone(argument);
  } else {
    engine::Log::Warning("StoreKitMgr: unknown native message " + method);
  }
}

}  // namespace game
