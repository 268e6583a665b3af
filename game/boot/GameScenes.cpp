#include "game/boot/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/boot/BootScene.h"
#include "game/scenes/ChaseScenes.h"
#include "game/scenes/CourtScenes.h"
#include "game/scenes/ExtrasScene.h"
#include "game/scenes/TitleScene.h"

namespace game {

namespace {

// How long a scene's build waits for its pictures at most (a slow disk, a loaded machine); what is
// not decoded by then is decoded on the frame loop as the builder asks for it.
constexpr double WHOLE_LIST_WAIT_SECONDS = 10.0;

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
  for (const GameScene& scene : GAME_SCENES) {
    if (!scene.pictures) {
      registry.Register(scene.name, scene.build);
      continue;
    }
    // A scene loaded at once (the title after a level) has had nothing decoded in advance: its
    // pictures are decoded on the workers side by side before it is built, instead of one after
    // another on the frame loop as the builder asks for them. After a load with a loading bar
    // they are all there and this returns at once.
    registry.Register(
        scene.name, [build = scene.build, pictures = scene.pictures](engine::Scene& built) {
          SceneAssets::Of(built.GetEngine()).WaitUntil(pictures(), 1.0f, WHOLE_LIST_WAIT_SECONDS);
          build(built);
        });
  }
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
