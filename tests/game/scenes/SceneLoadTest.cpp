// Every registered scene, loaded headless over the generated assets as the game loads it: a
// picture, sheet, atlas or sound the scene names and the assets folder lacks fails here, instead of
// shipping as an empty spot on screen.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Resources.h"
#include "game/boot/BootScene.h"
#include "game/boot/GameScenes.h"

namespace game {
// Names the scene in a failure instead of its bytes.
void PrintTo(const GameScene& scene, std::ostream* out) {
  *out << scene.name;
}
}  // namespace game

namespace gametest {
namespace {

std::string Joined(const std::vector<std::string>& paths) {
  std::string out;
  for (const std::string& path : paths)
    out += "\n  " + path;
  return out;
}

class SceneLoad : public ::testing::TestWithParam<game::GameScene> {};

TEST_P(SceneLoad, FindsEveryAssetItNames) {
  TestWorld world;
  game::RegisterGameScenes(world.Engine().Scenes().Registry());
  // The start-up scene sets up what every other scene expects (the game, its sounds, the loader).
  world.Engine().Scenes().LoadSceneNow(game::BOOT_SCENE);
  world.Frames(2);
  const std::string name = GetParam().name;
  if (name != game::BOOT_SCENE) {
    ASSERT_NE(world.Engine().Scenes().LoadSceneNow(name), nullptr) << name;
  }
  // Scripts read their sheets and atlases as they start and in their first frames.
  world.Frames(10);

  const auto* resources = world.Engine().Find<engine::Resources>();
  ASSERT_NE(resources, nullptr);
  EXPECT_TRUE(resources->MissedPaths().empty())
      << name << " names assets that are not there:" << Joined(resources->MissedPaths());
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneLoad, ::testing::ValuesIn(game::GameSceneList()),
                         [](const ::testing::TestParamInfo<game::GameScene>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gametest
