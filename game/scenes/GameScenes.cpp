#include "game/scenes/GameScenes.h"

#include <map>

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

ScenePictures PicturesOf(const std::string& sceneName) {
  // Made afresh each time: the lists name the pictures of the language shown now.
  static const std::map<std::string, ScenePictures (*)()> lists = {
      {TITLE_SCENE, TitlePictures},   {GAME0_SCENE, Game0Pictures},
      {GAME1_SCENE, Game1Pictures},   {BASKETBALL_SCENE, BasketballPictures},
      {MUSCLE_SCENE, MusclePictures},
  };
  auto it = lists.find(sceneName);
  return it != lists.end() ? it->second() : ScenePictures{};
}

}  // namespace game
