#include "game/boot/PlatformHooks.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdsManager.h"
#include "game/platform/AnalyticsManager.h"
#include "game/platform/InAppReview.h"
#include "game/platform/StoreKitMgr.h"
#include "game/shell/Game.h"

namespace game {

void PlatformHooks::Launched(Game& game, bool isAuthorized) {
  StoreKitMgr::Instance(game.GetEngine())
      .RemoveOnAuthorizationRequestDone(
          StoreKitMgr::AppTrackingTransparencyDelegate::Bind<&Game::InitNative>(&game));
  AnalyticsManager::Init(game.GetEngine());
  AdsManager::Of(game.GetEngine()).Init(isAuthorized);
}

void PlatformHooks::Frame(Game& game) {
  AdsManager::Of(game.GetEngine()).Update();
}

void PlatformHooks::LevelStarted(Game& game) {
  AdsManager::Of(game.GetEngine()).LoadIad();
  AnalyticsManager::LogEvent(game.GetEngine(), "game_" + std::to_string(game.gameLevel));
}

void PlatformHooks::AppSuspended(Game& game, bool paused) {
  AdsManager::Of(game.GetEngine()).OnAppActive(paused);
}

void PlatformHooks::ReviewRequested(Game& game) {
  if (InAppReview* review = game.Object().GetComponent<InAppReview>()) {
    review->OpenReview();
  } else {
    engine::Log::Warning("Game: no InAppReview on the controller's object, no review shown");
  }
}

}  // namespace game
