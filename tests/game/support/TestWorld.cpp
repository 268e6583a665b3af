#include "TestWorld.h"

#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "game/boot/EngineServices.h"

namespace gametest {

TestWorld::TestWorld(std::filesystem::path assetsRoot) : dataDir_(folder_.Path()) {
  resourceDir_ = dataDir_ / "resources";
  std::filesystem::create_directories(resourceDir_);
  engine_ = std::make_unique<engine::Engine>();
  game::ProvideEngineServices(
      *engine_, dataDir_,
      assetsRoot.empty() ? std::filesystem::path(BOSSDASH_ASSETS_DIR) : assetsRoot);
  engine_->Add(std::make_unique<engine::AudioSystem>(*engine_, engine::AudioOutput::Silent));
}

TestWorld::~TestWorld() {
  // The engine closes its files before the folder goes.
  engine_.reset();
}

void TestWorld::WriteResource(const std::string& relativePath, const std::string& text) {
  auto path = resourceDir_ / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void TestWorld::Frames(int count, double seconds) {
  for (int i = 0; i < count; ++i)
    engine_->Step(seconds);
}

engine::Scene& TestWorld::LoadScene(const std::string& name,
                                    std::function<void(engine::Scene&)> build) {
  engine_->Scenes().Registry().Register(name, std::move(build));
  return *engine_->Scenes().LoadSceneNow(name);
}

}  // namespace gametest
