#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/TitleScene.h"

namespace game {

void RegisterGameScenes(engine::SceneRegistry& registry) {
  registry.Register(BOOT_SCENE, BuildBootScene);
  registry.Register(TITLE_SCENE, BuildTitleScene);
}

}  // namespace game
