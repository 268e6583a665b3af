#include "HeadlessGame.h"

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SdlWindow.h"
#include "game/boot/DesktopSimulators.h"
#include "game/boot/EngineServices.h"
#include "game/boot/GameScenes.h"
#include "game/platform/PlatformScreenServices.h"

namespace autoplay {

HeadlessGame::HeadlessGame(std::uint64_t seed, const std::filesystem::path& assetsDir,
                           std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)) {
  if (dataDir_.empty()) {
    std::random_device rd;
    dataDir_ = std::filesystem::temp_directory_path() /
               ("bossdash-autoplay-" + std::to_string(rd()) + std::to_string(rd()));
    ownDataDir_ = true;
  }
  std::filesystem::create_directories(dataDir_);
  engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{.seed = seed});
  engine::Engine& e = *engine_;
  engine::Device& device = game::ProvideEngineServices(e, dataDir_, assetsDir);
  device.SetPlatform(engine::Platform::Android);
  device.SetLanguage("en");
  device.SetScreen({1280, 720});
  game::RegisterGameScenes(e.Scenes().Registry());
  e.Add(std::make_unique<engine::AudioSystem>(e, engine::AudioOutput::Silent));
  game::AddDesktopSimulators(e);
  e.Provide<game::ScreenServices>(std::make_unique<game::PlatformScreenServices>(e));
  // Timed rules (ad pacing) follow the frames, as in a headless run of the program.
  const auto start = engine::DateTime::Clock::now();
  engine::Engine* raw = engine_.get();
  engine::DateTime::SetClockOverride([start, raw] {
    return start + std::chrono::duration_cast<engine::DateTime::Clock::duration>(
                       std::chrono::duration<double>(raw->GetTime().UnscaledTimeSinceStart()));
  });
  e.Scenes().LoadSceneNow("Boot");
}

HeadlessGame::~HeadlessGame() {
  engine_.reset();
  engine::DateTime::ClearClockOverride();
  if (ownDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

bool HeadlessGame::EnablePictures() {
  engine::WindowConfig config{.driver = engine::VideoDriver::Dummy,
                              .renderer = engine::RendererKind::Software,
                              .visibility = engine::WindowVisibility::Hidden};
  auto window = engine::SdlWindow::Create(*engine_, config);
  if (!window)
    return false;
  engine_->Get<engine::Renderer>().SetBackend(window->CreateBackend());
  engine_->Add(std::move(window));
  return true;
}

bool HeadlessGame::SaveScreenshot(const std::filesystem::path& file) {
  return engine_->Get<engine::Renderer>().SaveScreenshot(file);
}

void HeadlessGame::Step(double seconds) {
  engine_->Step(seconds);
}

}  // namespace autoplay
