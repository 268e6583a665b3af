#include "app/Program.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/AutomationScript.h"
#include "app/PlayerFiles.h"
#include "app/SessionRecorder.h"
#include "app/StateDump.h"
#include "app/StopSignals.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StateWriter.h"
#include "engine/device/Device.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Files.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/render/sdl/SdlWindow.h"
#include "game/ads/AdsManager.h"
#include "game/boot/DesktopSimulators.h"
#include "game/boot/EngineServices.h"
#include "game/boot/GameScenes.h"
#include "game/platform/DesktopStoreLauncher.h"
#ifdef __EMSCRIPTEN__
#include "app/web/PageHooks.h"
#include "engine/device/web/PageInput.h"
#include "engine/io/web/BrowserStorage.h"
#include "game/platform/WebStoreLauncher.h"
#endif
#include "game/platform/PlatformScreenServices.h"
#include "game/promo/MoreGamesSever.h"
#include "game/shell/App.h"
#include "game/shell/GameSettings.h"

namespace app {
namespace {

constexpr const char* kFirstScene = "Boot";

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The assets: next to the program when it runs from a build folder, else where the install put
// them (share/bossdash beside its bin folder).
std::filesystem::path AssetsRoot() {
  const std::filesystem::path besideProgram = engine::Resources::DefaultRoot();
  std::error_code ec;
  if (std::filesystem::is_directory(besideProgram, ec))
    return besideProgram;
  const std::filesystem::path installed =
      (besideProgram.parent_path() / BOSSDASH_INSTALLED_ASSETS).lexically_normal();
  if (std::filesystem::is_directory(installed, ec))
    return installed;
  engine::Log::Warning("no assets next to the program nor in " + installed.string());
  return besideProgram;
}

}  // namespace

int Run(const Options& options) {
  // Ctrl-C and SIGTERM end a headless run as a window's close does (SDL turns them into a quit
  // event for a window), so its dump, screenshot and recording's end are still written.
  StopSignals stopSignals(options.headless ? StopSignals::Catch::Yes : StopSignals::Catch::No);
  // The terminal is for what the player can act on (warnings and errors); the rest of the log goes
  // to --log and the dump's ring, or to the terminal as well with --verbose.
  engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info
                                               : engine::LogLevel::Warning);
  const std::filesystem::path dataDir =
      options.dataDir.empty() ? engine::DefaultDataDirectory(game::GameSettings::DATA_FOLDER)
                              : std::filesystem::path(options.dataDir);
  // Checked before anything is opened: opening a recording already empties the file.
  const engine::ProtectedFiles ownFiles = GameOwnFiles(dataDir);
  for (const auto& [option, file] :
       {std::pair{"--log", &options.logFile}, std::pair{"--record", &options.recordFile},
        std::pair{"--dump-state", &options.dumpStateFile},
        std::pair{"--screenshot", &options.screenshotFile}}) {
    if (file->empty())
      continue;
    if (const std::string why = ownFiles.Refusal(*file); !why.empty()) {
      engine::Log::Error(std::string("bossdash: ") + option + " " + *file + " is refused: " + why);
      return 2;
    }
  }
  if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
    std::cerr << "bossdash: cannot write the log file " << options.logFile << "\n";
    return 2;
  }

  std::vector<ScriptAction> actions;
  std::optional<ScriptSession> session;
  std::map<long long, double> frameSeconds;
  bool scriptQuits = false;
  if (!options.scriptFile.empty()) {
    auto text = ReadWholeFile(options.scriptFile);
    if (!text) {
      std::cerr << "bossdash: cannot read the script " << options.scriptFile << "\n";
      return 2;
    }
    ScriptParse parsed = ParseScript(*text, options.scriptFile);
    if (!parsed.error.empty()) {
      std::cerr << "bossdash: " << parsed.error << "\n";
      return 2;
    }
    actions = std::move(parsed.actions);
    scriptQuits = std::any_of(actions.begin(), actions.end(),
                              [](const ScriptAction& a) { return a.kind == ActionKind::Quit; });
    session = parsed.session;
    frameSeconds = std::move(parsed.frameSeconds);
  }
  // A recording plays with its own seed, device profile, language and window size unless the
  // command line names them, so it replays the same whatever the defaults are.
  const std::string deviceName = session && !options.deviceGiven && !session->device.empty()
                                     ? session->device
                                     : options.device;
  std::string language = options.lang;
  if (language.empty())
    language = session && !session->lang.empty() ? session->lang
                                                 : engine::Device::LanguageFromEnvironment();
  int windowWidth = options.windowWidth;
  int windowHeight = options.windowHeight;
  if (session && !options.windowGiven && session->windowWidth > 0 && session->windowHeight > 0) {
    windowWidth = session->windowWidth;
    windowHeight = session->windowHeight;
  }
  std::uint64_t seed = options.seed;
  if (session && !options.seedGiven) {
    seed = session->seed;
  } else if (session && session->seed != options.seed) {
    engine::Log::Warning("the script was recorded with seed " + std::to_string(session->seed) +
                         " but runs with --seed " + std::to_string(options.seed) +
                         "; it will not play the same game");
  }

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "bossdash: cannot create the data directory " << dataDir << ": " << ec.message()
              << "\n";
    return 1;
  }

  // The game keeps its shape between 4:3 and 16:9, as a window shows it (with bars around other
  // shapes); a run without a window takes the same shape, so that the same seed and script give
  // the same game with or without a picture, and a window's recording replays headless.
  const engine::SdlWindow::ContentRect shape =
      engine::SdlWindow::FitContent(windowWidth, windowHeight);
  engine::Engine engine(
      {.seed = seed,
       .screenSize = {static_cast<float>(shape.width), static_cast<float>(shape.height)}});
  const std::filesystem::path assets = AssetsRoot();
  engine::Device& device = game::ProvideEngineServices(engine, dataDir, assets);
  device.SetPlatform(engine::Device::ParsePlatform(deviceName).value_or(engine::Platform::Android));
  device.SetLanguage(language);
  device.SetPackageId(options.packageId);
  device.SetScreen({windowWidth, windowHeight});
  if (options.safeArea) {
    // The phone's insets become a safe area measured from the lower left, y up.
    const Options::SafeArea& inset = *options.safeArea;
    const int width = std::max(windowWidth - inset.left - inset.right, 0);
    const int height = std::max(windowHeight - inset.top - inset.bottom, 0);
    device.SetSafeArea({static_cast<float>(inset.left), static_cast<float>(inset.bottom),
                        static_cast<float>(width), static_cast<float>(height)});
    const std::map<std::string, engine::Orientation> orientations = {
        {"landscape-left", engine::Orientation::LandscapeLeft},
        {"landscape-right", engine::Orientation::LandscapeRight},
        {"portrait", engine::Orientation::Portrait},
        {"portrait-upside-down", engine::Orientation::PortraitUpsideDown}};
    device.SetOrientation(orientations.at(inset.orientation));
  }
  game::RegisterGameScenes(engine.Scenes().Registry());

  // A window shows the game; a headless run asked for a picture draws into a hidden software
  // window.
  engine::SdlWindow* window = nullptr;
  if (!options.headless || !options.screenshotFile.empty()) {
    engine::WindowConfig config{
        .title = game::App::IsChineseLanguageCode(language) ? "老板快跑" : "Boss Dash",
        .width = windowWidth,
        .height = windowHeight,
        .driver = engine::VideoDriver::Display,
        .renderer = options.renderer,
        .appId = BOSSDASH_APP_ID};
    if (options.headless) {
      config.driver = engine::VideoDriver::Dummy;
      config.renderer = engine::RendererKind::Software;
      config.visibility = engine::WindowVisibility::Hidden;
    } else if (auto icon = engine::ImageCodec::DecodeFile(assets / "icons" / "64.png");
               icon && icon->Width() == icon->Height()) {
      config.iconSide = icon->Width();
      const auto pixels = icon->Pixels();
      config.iconPixels.reserve(pixels.size() * 4);
      for (const engine::Rgba& p : pixels)
        config.iconPixels.insert(config.iconPixels.end(), {p.r, p.g, p.b, p.a});
    }
    std::string whyNot;
    if (auto created = engine::SdlWindow::Create(engine, config, &whyNot)) {
      engine.Get<engine::Renderer>().SetBackend(created->CreateBackend());
      window = &engine.Add(std::move(created));
    } else if (!options.headless) {
      // A window nobody can see would run forever off screen: say what to do instead.
      std::cerr << "bossdash: cannot open a window: " << whyNot
                << "; set DISPLAY or use --headless\n";
      return 1;
    } else {
      engine::Log::Warning("no picture can be drawn (" + whyNot +
                           "); --screenshot stays unwritten");
    }
  }
  engine.Add(std::make_unique<engine::AudioSystem>(
      engine, options.headless ? engine::AudioOutput::Silent : engine::AudioOutput::Device));

  // The phone SDKs as a player on the desktop sees them; the device profile above decides which
  // platform the game and these believe they run on.
  game::AddDesktopSimulators(engine);
  engine.Provide<game::ScreenServices>(std::make_unique<game::PlatformScreenServices>(engine));
  // Store pages open in the browser only when a player sees the game; headless runs log them.
#ifdef __EMSCRIPTEN__
  // A page: the keys named only where the browser has a keyboard, store pages in a new tab, the
  // data folder copied to IndexedDB after every change, and the page's hooks (window.bossdash).
  device.SetKeyboard(engine::PageInput::HasKeyboard());
  engine.Provide<game::StoreLauncher>(std::make_unique<game::WebStoreLauncher>());
  engine.Add(std::make_unique<engine::BrowserStorage>(engine));
  engine.Add(std::make_unique<PageHooks>(engine));
#else
  if (!options.headless)
    engine.Provide<game::StoreLauncher>(std::make_unique<game::DesktopStoreLauncher>());
#endif
  game::MoreGamesSever::SetSeverUrlOverride(options.catalogueUrl);
  game::AdsManager::SetRadPlacementOverride(options.rewardedPlacement);

  // A state dump goes where the player said unless that has become one of the game's own files
  // since the start (a link made meanwhile).
  auto writeState = [&engine, &ownFiles](const std::string& file) {
    if (const std::string why = ownFiles.Refusal(file); !why.empty()) {
      engine::Log::Error("bossdash: the state dump " + file + " is refused: " + why);
      return false;
    }
    return WriteStateFile(engine, file);
  };
  long long clockStartMs = 0;
  ScriptPlayer* player = nullptr;
  if (!actions.empty()) {
    ScriptPlayer::Resizer resize;
    if (window) {
      const bool headlessPicture = options.headless;
      resize = [window, headlessPicture](engine::Vec2 size) -> std::string {
        const long long pixels = static_cast<long long>(size.x) * static_cast<long long>(size.y);
        if (headlessPicture && pixels > MAX_HEADLESS_PICTURE_PIXELS) {
          return "a headless picture may have at most " +
                 std::to_string(MAX_HEADLESS_PICTURE_PIXELS) + " pixels";
        }
        window->SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        return {};
      };
    }
    player = &engine.Add(
        std::make_unique<ScriptPlayer>(engine, std::move(actions), writeState, std::move(resize)));
  }

  // A headless run lives on its own clock: every frame lasts --dt, and the date-time that timed
  // rules read (ad pacing, daily catalogue checks) moves with those frames, not with the wall. A
  // recorded session does too, from the start it writes down, so that its replay (which starts
  // its clock there) reads the same dates at the same frames.
  const bool recording = !options.recordFile.empty();
  if (options.headless || recording || session) {
    using Clock = engine::DateTime::Clock;
    const auto start = session
                           ? Clock::time_point(std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::milliseconds(session->clockStartMs)))
                           : std::chrono::time_point_cast<std::chrono::milliseconds>(Clock::now());
    clockStartMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(start.time_since_epoch()).count();
    engine::DateTime::SetClockOverride([start, &engine] {
      return start + std::chrono::duration_cast<engine::DateTime::Clock::duration>(
                         std::chrono::duration<double>(engine.GetTime().UnscaledTimeSinceStart()));
    });
  }
  struct ClockReset {
    ~ClockReset() { engine::DateTime::ClearClockOverride(); }
  } clockReset;

  std::unique_ptr<SessionRecorder> recorder;
  if (recording) {
    std::string whyNot;
    recorder = SessionRecorder::Open(engine, options.recordFile,
                                     {.seed = seed,
                                      .clockStartMs = clockStartMs,
                                      .device = deviceName,
                                      .lang = language,
                                      .windowWidth = windowWidth,
                                      .windowHeight = windowHeight},
                                     whyNot);
    if (!recorder) {
      std::cerr << "bossdash: " << whyNot << "\n";
      return 2;
    }
  }

  if (options.headless && !options.frames && !scriptQuits) {
    std::cerr << "bossdash: running headless until stopped (Ctrl-C); --frames N or a script's "
                 "quit ends it by itself\n";
  }

  engine.Scenes().LoadSceneNow(kFirstScene);

  int exitCode = 0;
  const bool realTime = !options.headless && window;
  engine::FramePacer pacer(window ? window->Pacing() : engine::PacingMode::Sleep);
  long long frame = 0;
  while (!options.frames || frame < *options.frames) {
    if (realTime && window->IsMinimized()) {
      // Nothing to draw while minimised: wait for the window to come back.
      window->WaitForEvent(250);
      window->PollEvents();
      pacer.Reset();
      if (engine.QuitRequested())
        break;
      continue;
    }
    double seconds = realTime
                         ? pacer.Pace(engine.Get<engine::Renderer>().Backend().PresentedLastFrame())
                         : options.dt;
    // A recording's frames last as long as they did when it was made.
    if (auto it = frameSeconds.find(frame + 1); it != frameSeconds.end())
      seconds = it->second;
    if (recorder) {
      recorder->BeginFrame(static_cast<std::uint64_t>(frame + 1), seconds);
      if (!recorder->Failure().empty())
        break;
    }
    engine.Step(seconds);
    ++frame;
    if (player && !player->Failure().empty()) {
      std::cerr << "bossdash: " << player->Failure() << "\n";
      exitCode = 2;
      break;
    }
    if (engine.QuitRequested() || stopSignals.Received())
      break;
  }

  if (recorder) {
    recorder->Finish(static_cast<std::uint64_t>(frame));
    // A recording that stopped short would not replay the session: the run failed.
    if (!recorder->Failure().empty()) {
      engine::Log::Error("bossdash: the recording " + options.recordFile +
                         " could not be written: " + recorder->Failure() +
                         "; it ends at its last whole line");
      if (exitCode == 0)
        exitCode = 1;
    }
  }

  const std::string screenshotRefusal =
      options.screenshotFile.empty() ? std::string() : ownFiles.Refusal(options.screenshotFile);
  if (!screenshotRefusal.empty())
    engine::Log::Error("bossdash: the screenshot " + options.screenshotFile +
                       " is refused: " + screenshotRefusal);
  if (!options.screenshotFile.empty() &&
      (!screenshotRefusal.empty() ||
       !engine.Get<engine::Renderer>().SaveScreenshot(options.screenshotFile))) {
    std::cerr << "bossdash: cannot write the screenshot " << options.screenshotFile << "\n";
    if (exitCode == 0)
      exitCode = 1;
  }
  if (!options.dumpStateFile.empty() && !writeState(options.dumpStateFile)) {
    std::cerr << "bossdash: cannot write the state dump " << options.dumpStateFile << "\n";
    if (exitCode == 0)
      exitCode = 1;
  }
  return exitCode;
}

}  // namespace app
