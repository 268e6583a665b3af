#include "TestWorld.h"

#include <fstream>
#include <utility>

#include "game/boot/World.h"

namespace gametest {

game::WorldOptions TestWorld::Bare(std::filesystem::path assetsRoot) {
  game::WorldOptions options;
  options.assetsDir = std::move(assetsRoot);
  options.gameScenes = false;
  return options;
}

TestWorld::TestWorld(std::filesystem::path assetsRoot) : TestWorld(Bare(std::move(assetsRoot))) {}

TestWorld::TestWorld(game::WorldOptions options) : dataDir_(folder_.Path()) {
  resourceDir_ = dataDir_ / "resources";
  std::filesystem::create_directories(resourceDir_);
  options.dataDir = dataDir_;
  if (options.assetsDir.empty())
    options.assetsDir = BOSSDASH_ASSETS_DIR;
  world_ = std::make_unique<game::World>(std::move(options));
}

TestWorld::~TestWorld() {
  // The engine closes its files before the folder goes.
  world_.reset();
}

engine::Engine& TestWorld::Engine() {
  return world_->Engine();
}

void TestWorld::WriteResource(const std::string& relativePath, const std::string& text) {
  auto path = resourceDir_ / relativePath;
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the text is on file for
  // the next read.
  std::ofstream(path, std::ios::binary) << text;
}

void TestWorld::Frames(int count, double seconds) {
  for (int i = 0; i < count; ++i)
    world_->Engine().Step(seconds);
}

engine::Scene& TestWorld::LoadScene(const std::string& name,
                                    std::function<void(engine::Scene&)> build) {
  world_->Engine().Scenes().Registry().Register(name, std::move(build));
  return *world_->Engine().Scenes().LoadSceneNow(name);
}

}  // namespace gametest
