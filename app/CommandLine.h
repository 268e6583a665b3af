#pragma once
// CommandLine: the options of the bossdash program (see Usage()).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/sdl/RendererChoice.h"
#include "game/shell/GameSettings.h"

namespace app {

// The most pixels a headless picture may have: it is drawn in memory, a few copies of it at once.
inline constexpr long long MAX_HEADLESS_PICTURE_PIXELS = 4096LL * 4096;

struct Options {
  bool headless = false;
  std::optional<long long> frames;  // run this many frames, then quit
  double dt = 1.0 / 60.0;           // seconds per frame when headless
  std::uint64_t seed = 1;
  bool seedGiven = false;  // --seed was on the command line (else a recording's seed is used)
  std::string dataDir;     // empty: the default data directory
  // The device profile: desktop (a plain computer, the desktop program's own), android or ios to
  // simulate a phone and its services, or web (a page in a browser).
  std::string device = "desktop";
  std::string lang;  // empty: from the environment
  int windowWidth = 1280;
  int windowHeight = 720;
  // Named on the command line (else a recording's own profile, language and size are used).
  bool deviceGiven = false;
  bool windowGiven = false;
  // The window's renderer; headless pictures are always drawn in software.
  engine::RendererKind renderer = engine::RendererKind::Auto;
  std::string scriptFile;
  std::string dumpStateFile;
  std::string screenshotFile;
  std::string recordFile;
  std::string catalogueUrl;
  std::string logFile;
  // Every log line on the terminal too; by default only what a player can act on reaches it.
  bool verbose = false;
  std::string packageId = game::GameSettings::PACKAGE_ID;
  // A phone's safe area to simulate: insets in pixels from each edge, and the orientation.
  struct SafeArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::string orientation = "landscape-left";
  };
  std::optional<SafeArea> safeArea;
  // A rewarded placement for the desktop ad simulator (default none, so no rewarded ad loads).
  std::string rewardedPlacement;
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
