#pragma once
// TestWorld: a world made as the game makes it (settings store, files, resources, silent audio,
// the state sections), over a temporary data folder, for game tests. By default it registers no
// scenes and adds no phone SDK: a test registers what it loads and adds the fakes it drives.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/boot/WorldOptions.h"
#include "support/TempFolder.h"

namespace game {
class World;
}

namespace gametest {

class TestWorld {
 public:
  // `assetsRoot` empty: the real generated assets next to the test programs.
  explicit TestWorld(std::filesystem::path assetsRoot = {});
  // A world of the given options over the test's temporary folder (their data folder is
  // ignored); their assets folder empty: the real generated assets.
  explicit TestWorld(game::WorldOptions options);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::Engine& Engine();
  game::World& World() { return *world_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  // A folder for test-made resources (atlas JSON and the like).
  const std::filesystem::path& ResourceDir() const { return resourceDir_; }
  void WriteResource(const std::string& relativePath, const std::string& text);

  void Frames(int count, double seconds = 1.0 / 60.0);
  // A scene made of whatever `build` creates, loaded now.
  engine::Scene& LoadScene(const std::string& name, std::function<void(engine::Scene&)> build);

 private:
  static game::WorldOptions Bare(std::filesystem::path assetsRoot);

  testsupport::TempFolder folder_;
  std::filesystem::path dataDir_;
  std::filesystem::path resourceDir_;
  std::unique_ptr<game::World> world_;
};

}  // namespace gametest
