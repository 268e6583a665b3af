#pragma once
// StoreKitMgr: the bridge to the iOS native side: the App Tracking Transparency request and its
// answer, the app's rating page and an App Store product page. On other platforms the calls into
// the native side do nothing; the answer path and its event work everywhere. Its scene object,
// named StoreKitMgr, is made on first access and kept across scene loads, because the native side
// finds it by that name.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AtomicShared.h"
#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/sdk/NativeMessageReceiver.h"

namespace game {

class StoreKitMgr : public engine::SceneScript, public engine::NativeMessageReceiver {
  ENGINE_UNIQUE_COMPONENT(StoreKitMgr)
 public:
  using AppTrackingTransparencyDelegate = engine::Callback<void(bool isAuthorized)>;
  static constexpr const char* OBJECT_NAME = "StoreKitMgr";
  static constexpr const char* ANSWER_METHOD = "OnAppAuthorizationRequestDone";

  StoreKitMgr() = default;

  // The bridge of the running game (through App), made on first access; nullptr when no game runs.
  static StoreKitMgr* Instance();
  // The bridge of `engine`, made on first access and registered as the world's instance.
  static StoreKitMgr& Instance(engine::Engine& engine);

  // Subscriptions to the tracking answer. Adding and removing swap the whole handler list
  // atomically, so a native answer arriving on another thread always sees a whole list.
  void AddOnAuthorizationRequestDone(const AppTrackingTransparencyDelegate& handler);
  // Removes the most recently added equal handler; false when there was none.
  bool RemoveOnAuthorizationRequestDone(const AppTrackingTransparencyDelegate& handler);
  std::size_t OnAuthorizationRequestDoneCount() const;

  void RequestTrackingAuthorization();
  void GoToCommnet();
  void ShowAppDetail(const std::string& appid);

  // The native side's answer: raises the event with true exactly for the text "true".
  void OnAppAuthorizationRequestDone(const std::string& isAuthorized);
  void OnNativeMessage(const std::string& method, const std::string& argument) override;

 private:
  using HandlerList = std::vector<AppTrackingTransparencyDelegate>;
  bool IsIos() const;

  engine::AtomicShared<const HandlerList> OnAuthorizationRequestDone{
      std::make_shared<const HandlerList>()};
};

}  // namespace game
