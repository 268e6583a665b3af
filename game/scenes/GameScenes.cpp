#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"

namespace game {

void RegisterGameScenes(engine::SceneRegistry& registry) {
  // The start-up scene; the game shell fills it.
  registry.Register("Boot", [](engine::Scene&) {});
}

}  // namespace game
