#include "HeadlessGame.h"

#include <chrono>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace autoplay {

game::WorldOptions HeadlessGame::Options(std::uint64_t seed, const std::filesystem::path& assetsDir,
                                         std::filesystem::path dataDir) {
  game::WorldOptions options;
  options.dataDir = std::move(dataDir);
  options.assetsDir = assetsDir;
  options.engine.seed = seed;
  options.device.SetPlatform(engine::Platform::Android);
  options.device.SetLanguage("en");
  options.device.SetScreen({1280, 720});
  options.sdks = game::WorldOptions::PhoneSdks::Simulators;
  // Timed rules (ad pacing) follow the frames, as in a headless run of the program.
  options.frameClockStart = std::chrono::system_clock::now();
  return options;
}

HeadlessGame::HeadlessGame(std::uint64_t seed, const std::filesystem::path& assetsDir,
                           std::filesystem::path dataDir)
    : world_(Options(seed, assetsDir, std::move(dataDir))) {
  world_.Start();
}

bool HeadlessGame::EnablePictures() {
  return world_.OpenWindow({.driver = engine::VideoDriver::Dummy,
                            .renderer = engine::RendererKind::Software,
                            .visibility = engine::WindowVisibility::Hidden}) != nullptr;
}

bool HeadlessGame::SaveScreenshot(const std::filesystem::path& file) {
  return world_.Engine().Get<engine::Renderer>().SaveScreenshot(file);
}

void HeadlessGame::Step(double seconds) {
  world_.Engine().Step(seconds);
}

}  // namespace autoplay
