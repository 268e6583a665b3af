#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "engine/device/Device.h"

namespace app {
namespace {

constexpr int MAX_SCREEN_SIDE = engine::Device::MAX_SCREEN_SIDE;

// The whole text must be one decimal number. from_chars takes no leading space or plus sign,
// reports empty text and overflow through ec, and stops at the first odd character, so "12px"
// fails because ptr is short of the end. out may already hold 12 by then; use it only after true.
bool ParseInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool ParseDouble(const std::string& text, double& out) {
  // Needed because strtod on empty text stops where it began, which is also the end, and the test
  // below would take that for success.
  if (text.empty())
    return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // Text with no number leaves end at the start, and trailing characters leave it short, so both
  // fail. strtod also reads words such as "inf" and "nan", so callers must check the range.
  return end == text.c_str() + text.size();
}

// "L,T,R,B" or "L,T,R,B,ORIENTATION": four insets in pixels, checked against the screen once the
// whole command line is read (ScreenError).
bool ParseSafeArea(const std::string& text, Options& o) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() < 6) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  if (parts.size() != 4 && parts.size() != 5)
    return false;
  Options::SafeArea area;
  int* insets[] = {&area.left, &area.top, &area.right, &area.bottom};
  for (int i = 0; i < 4; ++i) {
    long long n = 0;
    if (!ParseInt(parts[static_cast<std::size_t>(i)], n) || n < 0 || n > MAX_SCREEN_SIDE)
      return false;
    *insets[i] = static_cast<int>(n);
  }
  if (parts.size() == 5) {
    area.orientation = Lower(parts[4]);
    if (area.orientation != "landscape-left" && area.orientation != "landscape-right" &&
        area.orientation != "portrait" && area.orientation != "portrait-upside-down") {
      return false;
    }
  }
  o.safeArea = area;
  return true;
}

// What is wrong with the screen the options describe together, or an empty text. A phone's inset
// takes at most half of its side of the screen (so insets never cover it), and a headless picture
// is drawn in memory, which its size bounds.
std::string ScreenError(const Options& o) {
  if (o.safeArea) {
    const Options::SafeArea& a = *o.safeArea;
    const int halfWidth = o.windowWidth / 2;
    const int halfHeight = o.windowHeight / 2;
    if (a.left > halfWidth || a.right > halfWidth || a.top > halfHeight || a.bottom > halfHeight) {
      return "bad value for --safe-area: on a " + std::to_string(o.windowWidth) + "x" +
             std::to_string(o.windowHeight) + " screen the left and right insets may be at most " +
             std::to_string(halfWidth) + " pixels, the top and bottom ones " +
             std::to_string(halfHeight);
    }
  }
  const long long pixels = static_cast<long long>(o.windowWidth) * o.windowHeight;
  if (o.headless && !o.screenshotFile.empty() && pixels > MAX_HEADLESS_PICTURE_PIXELS) {
    return "bad value for --window: a headless picture may have at most " +
           std::to_string(MAX_HEADLESS_PICTURE_PIXELS) + " pixels (4096x4096), not " +
           std::to_string(pixels);
  }
  return {};
}

}  // namespace

std::string Usage() {
  // Kept within 80 columns; the manual page is made from this text (tools/package/docs.py), so
  // its shape counts: a usage line, a paragraph, then "Options:" and "Exit status:" lists.
  return std::string(R"(Usage: bossdash [OPTION]...

Boss Dash: four endless mini-games around one title screen. Without options it
opens a window and plays in the system's language.

Options:
  --headless           no window and no sound device; every frame lasts --dt
  --frames N           run N frames, then quit
  --dt SECONDS         length of a headless frame (default 1/60)
  --seed N             random seed (default 1)
  --data-dir DIR       where settings and caches are kept (default
                       $XDG_DATA_HOME/bossdash or ~/.local/share/bossdash)
  --device NAME        the device profile: desktop (default) is a plain
                       computer, android or ios simulate a phone and its
                       services (leaderboards, sign-in, store review), web
                       a page in a browser (no store, no Quit)
  --lang CODE          language, such as en or zh-Hans (default: from the
                       environment)
  --window WxH         window size in pixels, 160x120 to 8192x8192 (default
                       1280x720); a headless picture at most 4096x4096
  --renderer NAME      auto, gpu or software: what draws the window (default
                       auto: the GPU when the machine has one)
  --script FILE        play the automation script FILE, JSON lines such as
                       {"at": 90, "do": "click", "object": "ButtonGame0"}
  --record FILE        write every input of the session to FILE as a script
                       that --script plays again
  --dump-state FILE    write the game's state as JSON to FILE when the run ends
  --screenshot FILE    write a PNG of the last frame to FILE when the run ends
  --catalogue-url URL  base address of the cross-promotion catalogue server
  --log FILE           also write the whole log to FILE
  --verbose            print every log line, not only what needs the player
  --package-id ID      the package identifier (default com.example.bossdash)
  --safe-area L,T,R,B[,ORIENTATION]
                       simulate a phone's safe area: insets in pixels from the
                       left, top, right and bottom edges (each at most half
                       the screen's side), and landscape-left (default),
                       landscape-right, portrait or portrait-upside-down
  --rewarded-placement ID
                       a rewarded placement for the simulated ads, so rewarded
                       ads load (default none)
  --help               show this help and exit
  --version            show the version and exit
  --                   end of the options

Values such as desktop or Software may be written in any case. Ctrl-C (SIGINT)
or SIGTERM ends any run as closing its window does: the state dump, the
screenshot and the recording's end are written.

Exit status:
  0  a normal run, also one ended by Ctrl-C or SIGTERM
  1  the game cannot start (no display to open its window on, no data
     directory), or a recording, state dump, screenshot or log could not be
     written
  2  a bad command line, a bad script, or a script action that failed

Report bugs at )") +
         BOSSDASH_BUGTRACKER + R"(, with a --record file of the
session that shows the bug. Home page: )" +
         BOSSDASH_HOMEPAGE + "\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  using Setter = std::function<bool(const std::string&)>;
  const std::map<std::string, Setter> withValue = {
      {"--frames",
       [&](const std::string& v) {
         long long n = 0;
         if (!ParseInt(v, n) || n < 0)
           return false;
         o.frames = n;
         return true;
       }},
      {"--dt",
       [&](const std::string& v) { return ParseDouble(v, o.dt) && o.dt > 0.0 && o.dt <= 1.0; }},
      {"--seed",
       [&](const std::string& v) {
         long long n = 0;
         if (!ParseInt(v, n) || n < 0)
           return false;
         o.seed = static_cast<std::uint64_t>(n);
         o.seedGiven = true;
         return true;
       }},
      {"--data-dir", [&](const std::string& v) { return !(o.dataDir = v).empty(); }},
      {"--device",
       [&](const std::string& v) {
         o.device = Lower(v);
         o.deviceGiven = true;
         return o.device == "android" || o.device == "ios" || o.device == "desktop" ||
                o.device == "web";
       }},
      {"--lang", [&](const std::string& v) { return !(o.lang = v).empty(); }},
      {"--window",
       [&](const std::string& v) {
         auto x = Lower(v).find('x');
         long long w = 0, h = 0;
         if (x == std::string::npos || !ParseInt(v.substr(0, x), w) ||
             !ParseInt(v.substr(x + 1), h) || w < 160 || h < 120 || w > MAX_SCREEN_SIDE ||
             h > MAX_SCREEN_SIDE) {
           return false;
         }
         o.windowWidth = static_cast<int>(w);
         o.windowHeight = static_cast<int>(h);
         o.windowGiven = true;
         return true;
       }},
      {"--renderer",
       [&](const std::string& v) {
         const auto kind = engine::ParseRendererKind(Lower(v));
         if (kind)
           o.renderer = *kind;
         return kind.has_value();
       }},
      {"--script", [&](const std::string& v) { return !(o.scriptFile = v).empty(); }},
      {"--dump-state", [&](const std::string& v) { return !(o.dumpStateFile = v).empty(); }},
      {"--screenshot", [&](const std::string& v) { return !(o.screenshotFile = v).empty(); }},
      {"--record", [&](const std::string& v) { return !(o.recordFile = v).empty(); }},
      {"--catalogue-url", [&](const std::string& v) { return !(o.catalogueUrl = v).empty(); }},
      {"--log", [&](const std::string& v) { return !(o.logFile = v).empty(); }},
      {"--package-id", [&](const std::string& v) { return !(o.packageId = v).empty(); }},
      {"--safe-area", [&](const std::string& v) { return ParseSafeArea(v, o); }},
      {"--rewarded-placement",
       [&](const std::string& v) { return !(o.rewardedPlacement = v).empty(); }},
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (optionsEnded) {
      // The program takes no file or word of its own: whatever follows -- is a mistake.
      result.error = "unexpected argument '" + arg + "'";
      return result;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string value;
    bool inlineValue = false;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (auto it = withValue.find(arg); it != withValue.end()) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) {
          result.error = "option " + arg + " needs a value";
          return result;
        }
        value = args[++i];
      }
      if (!it->second(value)) {
        result.error = "bad value '" + value + "' for " + arg;
        return result;
      }
    } else {
      result.error = "unknown option '" + args[i] + "'";
      return result;
    }
  }
  result.error = ScreenError(o);
  return result;
}

}  // namespace app
