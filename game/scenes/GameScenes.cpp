#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/ChaseScenes.h"
#include "game/scenes/CourtScenes.h"
#include "game/scenes/ExtrasScene.h"
#include "game/scenes/TitleScene.h"

namespace game {

void RegisterGameScenes(engine::SceneRegistry& registry) {
  registry.Register(BOOT_SCENE, BuildBootScene);
  registry.Register(GAME0_SCENE, BuildGame0Scene);
  registry.Register(GAME1_SCENE, BuildGame1Scene);
  registry.Register(BASKETBALL_SCENE, BuildBasketballScene);
  registry.Register(MUSCLE_SCENE, BuildMuscleScene);
  registry.Register(TITLE_SCENE, BuildTitleScene);
  registry.Register(EXTRAS_SCENE, BuildExtrasScene);
}

}  // namespace game
