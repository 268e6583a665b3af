#include "game/muscle/Level3.h"

#include <string>

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/muscle/Level3Player.h"
#include "game/screens/UILevelFailed.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {

void Level3::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
  if (Game* g = game.Get()) {
    // Level3Player copies this reference in its OnBegin, so it has to be set before then.
    g->level3 = this;
  } else {
    engine::Log::Warning("Level3: no game controller; the level will not run");
  }
}

void Level3::Tick() {
  // The plain press: every one lifts, however long it is held or far it moves.
  if (!gestures_.Read(GetPointer(), {}).pressed)
    return;
  if (Level3Player* player = m_player.Get())
    player->RotationHands(TAP_LIFT);
}

void Level3::LevelFailed() {
  if (Game* g = game.Get())
    UILevelFailed::FailLevel(*this, *g, GAME_INDEX, FAILED_SCREEN_DELAY, m_levelFailedUI);
}

ENGINE_FIELDS_OF(Level3)

}  // namespace game
