/*
 * Fetches the game controller and the main view's edges for the chase scripts, each with a
 * fallback when there is none: nullptr for the controller, a fixed rectangle for the view.
 */
#include "game/chase/ChaseSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogOnce.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioManager.h"
#include "game/shell/App.h"

namespace game {

Game* RunningGame() {
  if (App* app = App::instance(); app && app->game())
    return app->game();
  static engine::LogOnce log;
  log.Error("chase: no game controller is running; the level stays still");
  return nullptr;
}

engine::ViewEdges MainViewEdges(engine::Engine& engine) {
  if (const engine::Camera* camera = engine::Camera::Main(engine))
    return camera->Edges();
  static engine::LogOnce log;
  log.Warning("chase: no main camera; the reference view stands in for it");
  // Half the width of a 16 : 9 view ten units high: 5 * 16 / 9 is about 8.89.
  const float halfWidth = 5.0f * 16.0f / 9.0f;
  return {.left = -halfWidth, .right = halfWidth, .bottom = -5.0f, .top = 5.0f};
}

}  // namespace game
