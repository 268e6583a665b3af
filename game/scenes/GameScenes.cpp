#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/BootScene.h"

namespace game {

void RegisterGameScenes(engine::SceneRegistry& registry) {
  registry.Register(BOOT_SCENE, BuildBootScene);
}

}  // namespace game
