#pragma once
// PlatformHooks: the game controller's hooks into the ad service, analytics and the in-app
// review, as every run of the game has them (provided with the engine services).

#include "game/shell/GameHooks.h"

namespace game {

class PlatformHooks : public GameHooks {
 public:
  // Starts analytics and the ad service; the first launch passes true, the iOS bridge its
  // tracking answer, after which it no longer calls.
  void Launched(Game& game, bool isAuthorized) override;
  // The ad service's per-frame counter.
  void Frame(Game& game) override;
  // Preloads an interstitial and logs the level's event ("game_0".."game_3").
  void LevelStarted(Game& game) override;
  // Tells the ad service, which may show the app-open ad on the way back.
  void AppSuspended(Game& game, bool paused) override;
  // Starts the InAppReview script beside the controller.
  void ReviewRequested(Game& game) override;
};

}  // namespace game
