#pragma once
// TestWorld: an engine set up as the game runs it (settings store, files, resources, silent audio,
// the state sections), over a temporary data folder, for game tests.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "support/TempFolder.h"

namespace gametest {

class TestWorld {
 public:
  // `assetsRoot` empty: the real generated assets next to the test programs.
  explicit TestWorld(std::filesystem::path assetsRoot = {});
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::Engine& Engine() { return *engine_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  // A folder for test-made resources (atlas JSON and the like).
  const std::filesystem::path& ResourceDir() const { return resourceDir_; }
  void WriteResource(const std::string& relativePath, const std::string& text);

  void Frames(int count, double seconds = 1.0 / 60.0);
  // A scene made of whatever `build` creates, loaded now.
  engine::Scene& LoadScene(const std::string& name, std::function<void(engine::Scene&)> build);

 private:
  testsupport::TempFolder folder_;
  std::filesystem::path dataDir_;
  std::filesystem::path resourceDir_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace gametest
