/*
 * Hides its own object, then has the game controller found at creation move on to the next level;
 * without a controller the press still closes the screen.
 */
#include "game/screens/UILevelCompleted.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {

void UILevelCompleted::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
  if (!game)
    engine::Log::Warning("UILevelCompleted: no game controller; next level does nothing");
}

void UILevelCompleted::NextLevel() {
  Object().SetActive(false);
  if (Game* g = game.Get())
    g->NextLevel();
}

ENGINE_FIELDS_OF(UILevelCompleted)

}  // namespace game
