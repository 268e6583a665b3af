#include "game/scenes/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/ChaseScenes.h"
#include "game/scenes/CourtScenes.h"
#include "game/scenes/ExtrasScene.h"
#include "game/scenes/TitleScene.h"

namespace game {

namespace {

constexpr GameScene GAME_SCENES[] = {
    {BOOT_SCENE, BuildBootScene},
    {GAME0_SCENE, BuildGame0Scene, Game0Pictures},
    {GAME1_SCENE, BuildGame1Scene, Game1Pictures},
    {BASKETBALL_SCENE, BuildBasketballScene, BasketballPictures},
    {MUSCLE_SCENE, BuildMuscleScene, MusclePictures},
    {TITLE_SCENE, BuildTitleScene, TitlePictures},
    {EXTRAS_SCENE, BuildExtrasScene},
};

}  // namespace

std::span<const GameScene> GameSceneList() {
  return GAME_SCENES;
}

void RegisterGameScenes(engine::SceneRegistry& registry) {
  for (const GameScene& scene : GAME_SCENES)
    registry.Register(scene.name, scene.build);
}

ScenePictures PicturesOf(const std::string& sceneName) {
  // Made afresh each time: the lists name the pictures of the language shown now.
  for (const GameScene& scene : GAME_SCENES) {
    if (scene.name == sceneName)
      return scene.pictures ? scene.pictures() : ScenePictures{};
  }
  return {};
}

}  // namespace game
