#include <gtest/gtest.h>

#include <algorithm>

#include "../support/TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/GameScenes.h"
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

// The start-up scene starts the title's pictures on the workers before the title is built on its
// first frame, so none of them is decoded on the frame loop (where they would hold the first
// frame back one after another).
TEST(ScenePictures, TheTitlesPicturesAreDecodedOffTheFrameLoopAtStart) {
  TestWorld world;
  game::RegisterGameScenes(world.Engine().Scenes().Registry());
  game::SceneAssets& assets = game::SceneAssets::Of(world.Engine());
  world.Engine().Scenes().LoadSceneNow(game::BOOT_SCENE);
  world.Frames(3);
  ASSERT_TRUE(world.Engine().Scenes().FindSceneByName(game::TITLE_SCENE)) << "the title is not in";
  const std::vector<std::string> late = assets.TakeFrameLoopDecodes();
  for (const std::string& picture : game::PicturesOf(game::TITLE_SCENE).pictures) {
    EXPECT_EQ(std::count(late.begin(), late.end(), picture), 0)
        << picture << " was decoded on the frame loop";
  }
}

}  // namespace
}  // namespace gametest
