#pragma once
// WorldOptions: everything that tells one run of the game from another when its world is made:
// where its files are, the device it believes it runs on, whether it is heard, whether the phone
// SDKs are the desktop simulators, how its date-time moves, the tester's catalogue server and
// rewarded placement, and the platform it shows on (headless, a desktop window, or in the browser
// build a page). The program, the autoplayer, the benchmarks
// and the tests fill one in and hand it to World.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/render/sdl/SdlWindow.h"
#include "game/shell/GameSettings.h"

namespace game {

struct WorldOptions {
  static engine::Device GameDevice() {
    engine::Device device;
    device.SetPackageId(GameSettings::PACKAGE_ID);
    return device;
  }

  // No window: nothing is drawn unless `pictures` asks for frames drawn into a hidden software
  // window of `width` x `height` pixels (for screenshots).
  struct Headless {
    bool pictures = false;
    int width = 1280;
    int height = 720;
  };
  // A desktop window a player sees; store pages open in the browser from it.
  struct DesktopWindow {
    engine::WindowConfig window;
  };
#ifdef __EMSCRIPTEN__
  // A browser page: its canvas is the window; the keys are named only where the browser has a
  // keyboard, store pages open in a new tab and the data folder is copied to the browser's lasting
  // storage after every change.
  struct WebPage {
    engine::WindowConfig canvas;
  };
  using Platform = std::variant<Headless, DesktopWindow, WebPage>;
#else
  using Platform = std::variant<Headless, DesktopWindow>;
#endif

  // The phone SDKs: the desktop simulators a player sees (and the screens' services over them),
  // or none, for a caller that adds the fakes it drives.
  enum class PhoneSdks { Simulators, None };

  // The settings, downloads and other files of this run; empty: a fresh temporary folder that
  // goes with the world.
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  // The seed and the game's shape (the window's content rectangle, or the same shape headless).
  engine::EngineConfig engine;
  // The device the game believes it runs on; by default the game's own package, speaking the
  // environment's language.
  engine::Device device = GameDevice();
  engine::AudioOutput audio = engine::AudioOutput::Silent;
  PhoneSdks sdks = PhoneSdks::None;
  // Whether the game's scenes are registered, so that Start can load the start-up scene.
  bool gameScenes = true;
  // Loads take the frames their pictures need rather than the same frames on every run (see
  // SceneLoader::LoadsAsReady): for a player's window only, where no script, recording or run
  // without a window has to see the same frames.
  bool loadsAsReady = false;
  // Where the date-time stands at the first frame when it follows the frames (every frame moves
  // it by the frame's unscaled time, so timed rules repeat with the same frames); none: the wall
  // clock.
  std::optional<std::chrono::system_clock::time_point> frameClockStart;
  // A catalogue server a tester names instead of the game's own; empty: the game's.
  std::string catalogueUrl;
  // A rewarded placement a tester gives the advertising simulator; empty: the game's constant.
  std::string rewardedPlacement;
  Platform platform = Headless{};
};

}  // namespace game
