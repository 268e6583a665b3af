#include <gtest/gtest.h>

#include <algorithm>

#include "../support/TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/boot/BootScene.h"
#include "game/boot/GameScenes.h"
#include "game/scenekit/SceneAssets.h"
#include "game/scenes/TitleScene.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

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

// A level asked for again (the failed screen's replay) is built from the pictures the level before
// had: the old scene's going leaves them to the cache alone, and the cache keeps what the load
// waits for, whatever its budget, so nothing is decoded (or, in a window, uploaded) again.
TEST(ScenePictures, ALevelLoadedAgainKeepsThePicturesOfTheOneBefore) {
  TestWorld world;
  game::RegisterGameScenes(world.Engine().Scenes().Registry());
  game::SceneAssets& assets = game::SceneAssets::Of(world.Engine());
  engine::SceneManager& scenes = world.Engine().Scenes();
  scenes.LoadSceneNow(game::BOOT_SCENE);
  world.Frames(3);
  game::Game& controller = *game::App::instance()->game();
  controller.gameLevel = 0;
  const auto loadLevel = [&] {
    const engine::Scene* before = scenes.FindSceneByName("Game0");
    const int beforeId = before ? before->Id() : -1;
    controller.CreateLevel();
    for (int i = 0; i < 30; ++i) {
      world.Frames(1);
      if (const engine::Scene* now = scenes.FindSceneByName("Game0"); now && now->Id() != beforeId)
        return true;
    }
    return false;
  };
  ASSERT_TRUE(loadLevel());
  const game::ScenePictures list = game::PicturesOf("Game0");
  std::vector<std::weak_ptr<engine::Texture>> pictures;
  for (const std::string& path : list.pictures)
    pictures.push_back(assets.Texture(path));
  std::vector<std::weak_ptr<const game::SceneAssets::SpriteList>> sheets;
  for (const game::ScenePictures::Sheet& sheet : list.sheets)
    sheets.push_back(assets.Sheet(sheet.stem, sheet.pivotOffset));
  // No room at all: whatever no scene holds goes at the next trim, but for what a load waits for.
  assets.SetBudget(0);
  assets.TakeFrameLoopDecodes();

  ASSERT_TRUE(loadLevel());
  for (std::size_t i = 0; i < pictures.size(); ++i)
    EXPECT_FALSE(pictures[i].expired()) << list.pictures[i] << " was let go and decoded again";
  for (std::size_t i = 0; i < sheets.size(); ++i)
    EXPECT_FALSE(sheets[i].expired()) << list.sheets[i].stem << " was let go and cut again";
  const std::vector<std::string> late = assets.TakeFrameLoopDecodes();
  EXPECT_TRUE(late.empty()) << "decoded on the frame loop:" << Joined(late);
}

}  // namespace
}  // namespace gametest
