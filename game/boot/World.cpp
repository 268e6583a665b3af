#include "game/boot/World.h"

#include <random>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SdlWindow.h"
#include "game/ads/AdsManager.h"
#include "game/boot/DesktopSimulators.h"
#include "game/boot/EngineServices.h"
#include "game/boot/GameScenes.h"
#include "game/platform/DesktopStoreLauncher.h"
#include "game/platform/PlatformScreenServices.h"
#include "game/promo/MoreGamesSever.h"
#include "game/shell/SceneLoader.h"
#ifdef __EMSCRIPTEN__
#include "engine/device/web/PageInput.h"
#include "engine/io/web/BrowserStorage.h"
#include "game/platform/WebStoreLauncher.h"
#endif

namespace game {
namespace {

std::filesystem::path FreshTemporaryFolder() {
  std::random_device rd;
  return std::filesystem::temp_directory_path() /
         ("bossdash-world-" + std::to_string(rd()) + std::to_string(rd()));
}

}  // namespace

World::World(WorldOptions options) : options_(std::move(options)), dataDir_(options_.dataDir) {
  if (dataDir_.empty()) {
    dataDir_ = FreshTemporaryFolder();
    ownDataDir_ = true;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec)
    engine::Log::Error("World: cannot create the data folder " + dataDir_.string() + ": " +
                       ec.message());

  engine_ = std::make_unique<engine::Engine>(options_.engine);
  engine::Engine& e = *engine_;
  engine::Device& device = ProvideEngineServices(e, dataDir_, options_.assetsDir);
  device = options_.device;
  if (options_.gameScenes)
    RegisterGameScenes(e.Scenes().Registry());
  if (options_.loadsAsReady) {
    e.Provide(std::make_unique<SceneLoader::LoadsAsReady>());
    // The loader lets a scene in when its pictures are; the scenes' own count adds nothing.
    e.Scenes().asyncLoadFrames = 1;
  }

  const auto* desktop = std::get_if<WorldOptions::DesktopWindow>(&options_.platform);
  if (desktop) {
    OpenWindow(desktop->window);
  } else if (const auto* headless = std::get_if<WorldOptions::Headless>(&options_.platform);
             headless && headless->pictures) {
    OpenWindow({.width = headless->width,
                .height = headless->height,
                .driver = engine::VideoDriver::Dummy,
                .renderer = engine::RendererKind::Software,
                .visibility = engine::WindowVisibility::Hidden});
  }
#ifdef __EMSCRIPTEN__
  const auto* page = std::get_if<WorldOptions::WebPage>(&options_.platform);
  if (page) {
    OpenWindow(page->canvas);
    device.SetKeyboard(engine::PageInput::HasKeyboard());
  }
#endif
  e.Add(std::make_unique<engine::AudioSystem>(e, options_.audio));

  if (options_.sdks == WorldOptions::PhoneSdks::Simulators) {
    // The device profile above decides which platform the simulators believe they run on.
    AddDesktopSimulators(e);
    e.Provide<ScreenServices>(std::make_unique<PlatformScreenServices>(e));
  }
  // Store pages open in the browser only when a player sees the game; headless they are logged.
  if (desktop)
    e.Provide<StoreLauncher>(std::make_unique<DesktopStoreLauncher>());
#ifdef __EMSCRIPTEN__
  if (page) {
    e.Provide<StoreLauncher>(std::make_unique<WebStoreLauncher>());
    e.Add(std::make_unique<engine::BrowserStorage>(e));
  }
#endif
  if (!options_.catalogueUrl.empty())
    e.Provide(std::make_unique<MoreGamesSever::SeverUrlSetting>(
        MoreGamesSever::SeverUrlSetting{options_.catalogueUrl}));
  if (!options_.rewardedPlacement.empty())
    e.Provide(std::make_unique<AdsManager::RadPlacementSetting>(
        AdsManager::RadPlacementSetting{options_.rewardedPlacement}));
  if (options_.frameClockStart) {
    const auto start = *options_.frameClockStart;
    e.GetWallClock().SetSource([start, &e] {
      return start + std::chrono::duration_cast<engine::DateTime::Clock::duration>(
                         std::chrono::duration<double>(e.GetTime().UnscaledTimeSinceStart()));
    });
  }
}

World::~World() {
  // The engine closes the data folder's files before the folder goes.
  engine_.reset();
  if (ownDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

engine::SdlWindow* World::OpenWindow(const engine::WindowConfig& config) {
  std::unique_ptr<engine::SdlWindow> created =
      engine::SdlWindow::Create(*engine_, config, &whyNoWindow_);
  if (!created)
    return nullptr;
  whyNoWindow_.clear();
  engine_->Get<engine::Renderer>().SetBackend(created->CreateBackend());
  window_ = &engine_->Add(std::move(created));
  return window_;
}

void World::Start() {
  engine_->Scenes().LoadSceneNow(FIRST_SCENE);
}

}  // namespace game
