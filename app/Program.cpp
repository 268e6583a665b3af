#include "app/Program.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <variant>

#include "app/AutomationScript.h"
#include "app/PlayerFiles.h"
#include "app/SessionRecorder.h"
#include "app/StateDump.h"
#include "app/StopSignals.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/ImageCodec.h"
#include "engine/io/Resources.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlWindow.h"
#include "game/boot/World.h"
#ifdef __EMSCRIPTEN__
#include "app/web/PageHooks.h"
#endif
#include "game/shell/App.h"
#include "game/shell/GameSettings.h"

namespace app {
namespace {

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

// What a run is asked to do once its command line and script are read: the script's actions and
// the session a recording replays, and the seed, device profile, language and window size a
// recording's replay takes over unless the command line names them.
struct RunPlan {
  std::vector<ScriptAction> actions;
  std::optional<ScriptSession> session;
  std::map<long long, double> frameSeconds;
  bool scriptQuits = false;
  std::string deviceName;
  std::string language;
  int windowWidth = 0;
  int windowHeight = 0;
  std::uint64_t seed = 0;
};

// Reads the script, if any, into the plan; the exit code (2) of a script that cannot be run.
std::optional<int> ReadPlan(const Options& options, RunPlan& plan) {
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
    plan.actions = std::move(parsed.actions);
    plan.scriptQuits = std::any_of(plan.actions.begin(), plan.actions.end(),
                                   [](const auto& a) { return a.kind == ActionKind::Quit; });
    plan.session = parsed.session;
    plan.frameSeconds = std::move(parsed.frameSeconds);
  }
  // A recording plays with its own seed, device profile, language and window size unless the
  // command line names them, so it replays the same whatever the defaults are.
  const std::optional<ScriptSession>& session = plan.session;
  plan.deviceName = session && !options.deviceGiven && !session->device.empty() ? session->device
                                                                                : options.device;
  plan.language = options.lang;
  if (plan.language.empty())
    plan.language = session && !session->lang.empty() ? session->lang
                                                      : engine::Device::LanguageFromEnvironment();
  plan.windowWidth = options.windowWidth;
  plan.windowHeight = options.windowHeight;
  if (session && !options.windowGiven && session->windowWidth > 0 && session->windowHeight > 0) {
    plan.windowWidth = session->windowWidth;
    plan.windowHeight = session->windowHeight;
  }
  plan.seed = options.seed;
  if (session && !options.seedGiven) {
    plan.seed = session->seed;
  } else if (session && session->seed != options.seed) {
    engine::Log::Warning("the script was recorded with seed " + std::to_string(session->seed) +
                         " but runs with --seed " + std::to_string(options.seed) +
                         "; it will not play the same game");
  }
  return std::nullopt;
}

// The device the game believes it runs on, as the command line and the plan describe it.
engine::Device DeviceProfile(const Options& options, const RunPlan& plan) {
  engine::Device device;
  device.SetPlatform(
      engine::Device::ParsePlatform(plan.deviceName).value_or(engine::Platform::Android));
  device.SetLanguage(plan.language);
  device.SetPackageId(options.packageId);
  device.SetScreen({plan.windowWidth, plan.windowHeight});
  if (options.safeArea) {
    // The phone's insets become a safe area measured from the lower left, y up.
    const Options::SafeArea& inset = *options.safeArea;
    const int width = std::max(plan.windowWidth - inset.left - inset.right, 0);
    const int height = std::max(plan.windowHeight - inset.top - inset.bottom, 0);
    device.SetSafeArea({static_cast<float>(inset.left), static_cast<float>(inset.bottom),
                        static_cast<float>(width), static_cast<float>(height)});
    const std::map<std::string, engine::Orientation> orientations = {
        {"landscape-left", engine::Orientation::LandscapeLeft},
        {"landscape-right", engine::Orientation::LandscapeRight},
        {"portrait", engine::Orientation::Portrait},
        {"portrait-upside-down", engine::Orientation::PortraitUpsideDown}};
    device.SetOrientation(orientations.at(inset.orientation));
  }
  return device;
}

// The window a player sees, with the game's title and icon.
engine::WindowConfig PlayerWindow(const Options& options, const RunPlan& plan,
                                  const std::filesystem::path& assets) {
  engine::WindowConfig config{
      .title = game::App::IsChineseLanguageCode(plan.language) ? "老板快跑" : "Boss Dash",
      .width = plan.windowWidth,
      .height = plan.windowHeight,
      .driver = engine::VideoDriver::Display,
      .renderer = options.renderer,
      .appId = BOSSDASH_APP_ID};
  if (auto icon = engine::ImageCodec::DecodeFile(assets / "icons" / "64.png");
      icon && icon->Width() == icon->Height()) {
    config.iconSide = icon->Width();
    const auto pixels = icon->Pixels();
    config.iconPixels.reserve(pixels.size() * 4);
    for (const engine::Rgba& p : pixels)
      config.iconPixels.insert(config.iconPixels.end(), {p.r, p.g, p.b, p.a});
  }
  return config;
}

// The world's options for this run.
game::WorldOptions WorldOptionsFor(const Options& options, const RunPlan& plan,
                                   const std::filesystem::path& dataDir) {
  game::WorldOptions world;
  world.dataDir = dataDir;
  world.assetsDir = AssetsRoot();
  // The game keeps its shape between 4:3 and 16:9, as a window shows it (with bars around other
  // shapes); a run without a window takes the same shape, so that the same seed and script give
  // the same game with or without a picture, and a window's recording replays headless.
  const engine::SdlWindow::ContentRect shape =
      engine::SdlWindow::FitContent(plan.windowWidth, plan.windowHeight);
  world.engine = {
      .seed = plan.seed,
      .screenSize = {static_cast<float>(shape.width), static_cast<float>(shape.height)}};
  world.device = DeviceProfile(options, plan);
  world.audio = options.headless ? engine::AudioOutput::Silent : engine::AudioOutput::Device;
  // The phone SDKs as a player on the desktop sees them.
  world.sdks = game::WorldOptions::PhoneSdks::Simulators;
  world.catalogueUrl = options.catalogueUrl;
  world.rewardedPlacement = options.rewardedPlacement;
  // A headless run lives on its own clock: every frame lasts --dt, and the date-time that timed
  // rules read (ad pacing, daily catalogue checks) moves with those frames, not with the wall. A
  // recorded session does too, from the start it writes down, so that its replay (which starts
  // its clock there) reads the same dates at the same frames.
  if (options.headless || !options.recordFile.empty() || plan.session) {
    using Clock = engine::DateTime::Clock;
    world.frameClockStart =
        plan.session ? Clock::time_point(std::chrono::duration_cast<Clock::duration>(
                           std::chrono::milliseconds(plan.session->clockStartMs)))
                     : std::chrono::time_point_cast<std::chrono::milliseconds>(Clock::now());
  }
  // A headless run asked for a picture draws into a hidden software window.
  if (options.headless)
    world.platform = game::WorldOptions::Headless{.pictures = !options.screenshotFile.empty(),
                                                  .width = plan.windowWidth,
                                                  .height = plan.windowHeight};
  else
#ifdef __EMSCRIPTEN__
    world.platform = game::WorldOptions::WebPage{PlayerWindow(options, plan, world.assetsDir)};
#else
    world.platform =
        game::WorldOptions::DesktopWindow{PlayerWindow(options, plan, world.assetsDir)};
#endif
  // A player's window loads as its pictures come; a script or a recording counts frames, and a
  // recording made in a window replays headless, so they keep every load's frames. (So does a
  // page, whose browser test feeds its script while it runs.)
  world.loadsAsReady = std::holds_alternative<game::WorldOptions::DesktopWindow>(world.platform) &&
                       options.scriptFile.empty() && options.recordFile.empty();
  return world;
}

// The frame loop until --frames, a quit or a stop signal; the exit code of a failed script
// action (2), else 0.
int RunFrames(game::World& world, const Options& options, const RunPlan& plan, ScriptPlayer* player,
              SessionRecorder* recorder, const StopSignals& stopSignals, long long& frame) {
  engine::Engine& engine = world.Engine();
  engine::SdlWindow* window = world.Window();
  const bool realTime = !options.headless && window;
  engine::FramePacer pacer(window ? window->Pacing() : engine::PacingMode::Sleep);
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
    if (auto it = plan.frameSeconds.find(frame + 1); it != plan.frameSeconds.end())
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
      return 2;
    }
    if (engine.QuitRequested() || stopSignals.Received())
      break;
  }
  return 0;
}

// The files the player named: none may be one of the game's own, checked before anything is
// opened (opening a recording already empties the file); then the log file opens. The exit code
// (2) of a run that cannot start.
std::optional<int> CheckPlayerFiles(const Options& options,
                                    const engine::ProtectedFiles& ownFiles) {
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
  return std::nullopt;
}

// A state dump goes where the player said unless that has become one of the game's own files
// since the start (a link made meanwhile).
bool WriteStateUnlessRefused(engine::Engine& engine, const engine::ProtectedFiles& ownFiles,
                             const std::string& file) {
  if (const std::string why = ownFiles.Refusal(file); !why.empty()) {
    engine::Log::Error("bossdash: the state dump " + file + " is refused: " + why);
    return false;
  }
  return WriteStateFile(engine, file);
}

// The script's player, which acts in the frames and resizes the world's window; nullptr when the
// run has no script.
ScriptPlayer* AddScriptPlayer(game::World& world, const Options& options, RunPlan& plan,
                              const engine::ProtectedFiles& ownFiles) {
  if (plan.actions.empty())
    return nullptr;
  engine::Engine& engine = world.Engine();
  ScriptPlayer::Resizer resize;
  if (engine::SdlWindow* window = world.Window()) {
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
  // The player outlives this call: it holds the engine and Run's list of the game's files.
  auto writeState = [world = &engine, files = &ownFiles](const std::string& file) {
    return WriteStateUnlessRefused(*world, *files, file);
  };
  return &engine.Add(std::make_unique<ScriptPlayer>(engine, std::move(plan.actions), writeState,
                                                    std::move(resize)));
}

// The recording of this run: what a replay needs to start as it did (the seed, the frame clock's
// start, the device profile, the language and the window's size), then every frame's input.
std::unique_ptr<SessionRecorder> OpenRecorder(game::World& world, const Options& options,
                                              const RunPlan& plan, std::string& whyNot) {
  const auto& clockStart = world.Options().frameClockStart;
  return SessionRecorder::Open(
      world.Engine(), options.recordFile,
      {.seed = plan.seed,
       .clockStartMs = clockStart ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                        clockStart->time_since_epoch())
                                        .count()
                                  : 0,
       .device = plan.deviceName,
       .lang = plan.language,
       .windowWidth = plan.windowWidth,
       .windowHeight = plan.windowHeight},
      whyNot);
}

// After the frames: the recording's end, the screenshot and the state dump. The exit code: the
// frames' own, else 1 when one of these could not be written.
int WriteOutputs(game::World& world, const Options& options, const engine::ProtectedFiles& ownFiles,
                 SessionRecorder* recorder, long long frame, int exitCode) {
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
       !world.Engine().Get<engine::Renderer>().SaveScreenshot(options.screenshotFile))) {
    std::cerr << "bossdash: cannot write the screenshot " << options.screenshotFile << "\n";
    if (exitCode == 0)
      exitCode = 1;
  }
  if (!options.dumpStateFile.empty() &&
      !WriteStateUnlessRefused(world.Engine(), ownFiles, options.dumpStateFile)) {
    std::cerr << "bossdash: cannot write the state dump " << options.dumpStateFile << "\n";
    if (exitCode == 0)
      exitCode = 1;
  }
  return exitCode;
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
  const engine::ProtectedFiles ownFiles = GameOwnFiles(dataDir);
  if (const std::optional<int> refused = CheckPlayerFiles(options, ownFiles))
    return *refused;
  RunPlan plan;
  if (const std::optional<int> refused = ReadPlan(options, plan))
    return *refused;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "bossdash: cannot create the data directory " << dataDir << ": " << ec.message()
              << "\n";
    return 1;
  }

  game::World world(WorldOptionsFor(options, plan, dataDir));
  engine::SdlWindow* window = world.Window();
  if (!window && !options.headless) {
    // A window nobody can see would run forever off screen: say what to do instead.
    std::cerr << "bossdash: cannot open a window: " << world.WhyNoWindow()
              << "; set DISPLAY or use --headless\n";
    return 1;
  }
  if (!window && !options.screenshotFile.empty()) {
    engine::Log::Warning("no picture can be drawn (" + world.WhyNoWindow() +
                         "); --screenshot stays unwritten");
  }
#ifdef __EMSCRIPTEN__
  // The page's hooks (window.bossdash): the state dump and scripts fed while the game runs.
  world.Engine().Add(std::make_unique<PageHooks>(world.Engine()));
#endif

  ScriptPlayer* player = AddScriptPlayer(world, options, plan, ownFiles);
  std::unique_ptr<SessionRecorder> recorder;
  if (!options.recordFile.empty()) {
    std::string whyNot;
    recorder = OpenRecorder(world, options, plan, whyNot);
    if (!recorder) {
      std::cerr << "bossdash: " << whyNot << "\n";
      return 2;
    }
  }

  if (options.headless && !options.frames && !plan.scriptQuits) {
    std::cerr << "bossdash: running headless until stopped (Ctrl-C); --frames N or a script's "
                 "quit ends it by itself\n";
  }

  world.Start();
  long long frame = 0;
  const int exitCode = RunFrames(world, options, plan, player, recorder.get(), stopSignals, frame);
  return WriteOutputs(world, options, ownFiles, recorder.get(), frame, exitCode);
}

}  // namespace app
