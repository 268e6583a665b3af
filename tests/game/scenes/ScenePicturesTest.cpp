#include <gtest/gtest.h>

#include <algorithm>

#include "../support/TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/boot/BootScene.h"
#include "game/boot/GameScenes.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenes/TitleScene.h"

namespace gametest {
namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names)
    out += " " + n;
  return out;
}

// Every picture a scene is built from is on its list: with the list decoded in advance, building
// the scene decodes nothing on the frame loop.
TEST(ScenePictures, AScenesListHoldsEveryPictureItIsBuiltFrom) {
  for (const char* scene : {"UI", "Game0", "Game1", "Game2", "Game3"}) {
    TestWorld world;
    game::RegisterGameScenes(world.Engine().Scenes().Registry());
    game::SceneAssets& assets = game::SceneAssets::Of(world.Engine());
    const game::ScenePictures& list = game::PicturesOf(scene);
    EXPECT_FALSE(list.pictures.empty()) << scene;
    EXPECT_EQ(assets.WaitUntil(list, 1.0f, 30.0), 1.0f) << scene;
    engine::LogCapture log;
    ASSERT_NE(world.Engine().Scenes().LoadSceneNow(scene), nullptr) << scene;
    const std::vector<std::string> late = assets.TakeFrameLoopDecodes();
    EXPECT_TRUE(late.empty()) << scene << " decoded on the frame loop:" << Joined(late);
    EXPECT_FALSE(log.Contains("missing from the assets")) << scene;
  }
  EXPECT_TRUE(game::PicturesOf("Nowhere").pictures.empty());
}

// The start-up scene asks for the title's pictures as soon as the language is known, before the
// title is built on the next frame, so the workers decode them while the sounds and the loading
// overlay are made.
TEST(ScenePictures, TheStartUpSceneAsksForTheTitlesPicturesBeforeTheTitleIsBuilt) {
  TestWorld world;
  game::RegisterGameScenes(world.Engine().Scenes().Registry());
  game::SceneAssets& assets = game::SceneAssets::Of(world.Engine());
  const game::ScenePictures title = game::PicturesOf(game::TITLE_SCENE);
  EXPECT_FALSE(assets.IsAskedFor(title));
  world.Engine().Scenes().LoadSceneNow(game::BOOT_SCENE);
  EXPECT_EQ(world.Engine().Scenes().FindSceneByName(game::TITLE_SCENE), nullptr);
  EXPECT_TRUE(assets.IsAskedFor(title));
  world.Frames(3);
  ASSERT_NE(world.Engine().Scenes().FindSceneByName(game::TITLE_SCENE), nullptr);
}

// A scene loaded at once, with nothing decoded for it in advance (the title after a level), gets
// its pictures from the workers before it is built, not one after another on the frame loop.
TEST(ScenePictures, AScenesLoadedAtOnceHaveTheirPicturesDecodedOffTheFrameLoop) {
  for (const char* scene : {"UI", "Game0", "Game2"}) {
    TestWorld world;
    game::RegisterGameScenes(world.Engine().Scenes().Registry());
    game::SceneAssets& assets = game::SceneAssets::Of(world.Engine());
    ASSERT_NE(world.Engine().Scenes().LoadSceneNow(scene), nullptr) << scene;
    const std::vector<std::string> late = assets.TakeFrameLoopDecodes();
    EXPECT_TRUE(late.empty()) << scene << " decoded on the frame loop:" << Joined(late);
  }
}

}  // namespace
}  // namespace gametest
