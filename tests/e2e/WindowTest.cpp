#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "RunBinary.h"

namespace e2e {
namespace {

// A PNG file begins with its eight-byte signature, then the IHDR chunk with width and height.
struct PngSize {
  bool valid = false;
  unsigned width = 0, height = 0;
};

PngSize ReadPngSize(const std::string& path) {
  std::string bytes = ReadFile(path);
  PngSize size;
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
    return size;
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3]));
  };
  size.valid = true;
  size.width = be32(16);
  size.height = be32(20);
  return size;
}

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

TEST(Window, SixtyFramesUnderXvfbLeaveAScreenshotOfTheWindow) {
  if (!HaveXvfb())
    GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  RunResult r = RunBossDash({"--frames", "60", "--data-dir", dir / "data", "--window", "1280x720",
                             "--screenshot", dir / "shot.png"},
                            /*underXvfb=*/true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  PngSize size = ReadPngSize(dir / "shot.png");
  ASSERT_TRUE(size.valid) << "no PNG written";
  EXPECT_EQ(size.width, 1280u);
  EXPECT_EQ(size.height, 720u);
}

// The process group of the running process whose command line holds `marker`, if there is one.
std::optional<int> GroupOfProcessWith(const std::string& marker) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::string cmdline = ReadFile(entry.path() / "cmdline");
    for (char& c : cmdline)
      c = c == '\0' ? ' ' : c;
    if (cmdline.find(marker) == std::string::npos || cmdline.find("e2e_tests") != std::string::npos)
      continue;
    // /proc/<pid>/stat: pid (name) state ppid pgrp ...; the name may hold spaces.
    const std::string stat = ReadFile(entry.path() / "stat");
    std::istringstream rest(stat.substr(stat.rfind(')') + 1));
    std::string state;
    int ppid = 0, pgrp = 0;
    if (rest >> state >> ppid >> pgrp)
      return pgrp;
  }
  return std::nullopt;
}

// Whether any live process (not a zombie) belongs to process group `group`.
bool GroupHasLiveProcesses(int group) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string stat = ReadFile(entry.path() / "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
      continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    int ppid = 0, pgrp = 0;
    if (rest >> state >> ppid >> pgrp && pgrp == group && state != "Z")
      return true;
  }
  return false;
}

TEST(Window, ATimedOutRunUnderXvfbLeavesNoProcessBehind) {
  if (!HaveXvfb())
    GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const std::string marker = dir / "data";  // unique to this run's command line
  RunResult r;
  std::thread run([&] {
    r = RunBossDash({"--frames", "1000000", "--data-dir", marker, "--window", "640x360"},
                    /*underXvfb=*/true, /*timeoutSeconds=*/15);
  });
  // Wait for the game to be up inside xvfb-run, and note its process group.
  std::optional<int> group;
  for (int i = 0; i < 600 && !group; ++i) {
    group = GroupOfProcessWith(marker);
    if (!group)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  run.join();
  ASSERT_TRUE(group) << "the game never started under xvfb-run: " << r.output;
  EXPECT_NE(*group, static_cast<int>(getpgrp())) << "the run shares the test's process group";
  EXPECT_NE(r.output.find("timed out"), std::string::npos) << r.output;
  // SIGKILL takes effect at once, but the kernel may need a moment to tear the processes down.
  bool left = true;
  for (int i = 0; i < 200 && left; ++i) {
    left = GroupOfProcessWith(marker).has_value() ||
           (*group != static_cast<int>(getpgrp()) && GroupHasLiveProcesses(*group));
    if (left)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_FALSE(left) << "xvfb-run, Xvfb or the game still run after the time-out";
}

// F11 from a script (as from the keyboard) makes the window fill the screen (Xvfb's 1280 x 720).
TEST(Window, F11TogglesFullScreen) {
  if (!HaveXvfb())
    GTEST_SKIP() << "xvfb-run is not installed";
  for (const bool toggle : {false, true}) {
    SCOPED_TRACE(toggle ? "with F11" : "without");
    TempDir dir;
    WriteFile(dir / "keys.jsonl", toggle ? "{\"at\": 5, \"do\": \"key\", \"key\": \"f11\"}\n" : "");
    RunResult r = RunBossDash({"--frames", "30", "--data-dir", dir / "data", "--window", "800x600",
                               "--script", dir / "keys.jsonl", "--screenshot", dir / "shot.png"},
                              /*underXvfb=*/true);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    PngSize size = ReadPngSize(dir / "shot.png");
    ASSERT_TRUE(size.valid) << "no PNG written";
    EXPECT_EQ(size.width, toggle ? 1280u : 800u);
    EXPECT_EQ(size.height, toggle ? 720u : 600u);
  }
}

// A scripted resize resizes the window, in a real one as in the hidden one a headless picture is
// drawn in: the picture has the new size, instead of the game laid out for the new size inside a
// picture of the old one.
TEST(Window, AScriptedResizeResizesTheWindow) {
  for (const bool real : {false, true}) {
    SCOPED_TRACE(real ? "under Xvfb" : "headless");
    if (real && !HaveXvfb())
      GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    WriteFile(dir / "resize.jsonl",
              "{\"at\": 5, \"do\": \"resize\", \"width\": 1000, "
              "\"height\": 1000}\n");
    std::vector<std::string> args = {
        "--frames", "40",       "--data-dir",         dir / "data",   "--window",
        "1280x720", "--script", dir / "resize.jsonl", "--screenshot", dir / "shot.png"};
    if (!real)
      args.insert(args.begin(), "--headless");
    RunResult r = RunBossDash(args, /*underXvfb=*/real);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    PngSize size = ReadPngSize(dir / "shot.png");
    ASSERT_TRUE(size.valid) << "no PNG written";
    EXPECT_EQ(size.width, 1000u);
    EXPECT_EQ(size.height, 1000u);
  }
}

// The pid of the running game (not the xvfb-run script around it) whose command line holds
// `marker`, if there is one.
std::optional<int> GameWith(const std::string& marker) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::error_code linkError;
    const auto exe = std::filesystem::read_symlink(entry.path() / "exe", linkError);
    if (linkError || exe.filename() != "bossdash")
      continue;
    if (ReadFile(entry.path() / "cmdline").find(marker) != std::string::npos)
      return std::stoi(pid);
  }
  return std::nullopt;
}

// What the GL drivers map: the loader, Mesa's drivers (one library in newer Mesa) and the
// compiler llvmpipe builds shaders with.
bool MapsGl(const std::string& maps) {
  for (const char* library : {"libGL", "libEGL", "libLLVM", "_dri.so", "swrast", "libgallium"}) {
    if (maps.find(library) != std::string::npos)
      return true;
  }
  return false;
}

// --renderer decides what draws the window: the log line names the renderer made and why, the
// last frame is a full picture, and only the GPU renderer brings in the GL drivers (the software
// renderer's window surface stays plain memory instead of a GL texture).
TEST(Window, TheRendererAskedForDrawsTheWindow) {
  if (!HaveXvfb())
    GTEST_SKIP() << "xvfb-run is not installed";
  for (const std::string renderer : {"software", "gpu"}) {
    SCOPED_TRACE(renderer);
    TempDir dir;
    const std::string marker = dir / "data";  // unique to this run's command line
    std::atomic<bool> done = false;
    RunResult r;
    std::thread run([&] {
      r = RunBossDash({"--frames", "240", "--data-dir", marker, "--window", "1280x720",
                       "--renderer", renderer, "--screenshot", dir / "shot.png", "--verbose"},
                      /*underXvfb=*/true);
      done = true;
    });
    // The game's mappings as late in its run as they can be read: whatever it loaded by then.
    std::string maps;
    for (int i = 0; i < 2400 && !done; ++i) {
      if (const std::optional<int> pid = GameWith(marker)) {
        const std::string now = ReadFile("/proc/" + std::to_string(*pid) + "/maps");
        if (!now.empty())
          maps = now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    run.join();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(maps.empty()) << "the game's memory map was never read";
    ASSERT_NE(maps.find("libSDL2"), std::string::npos) << "not the game's map";
    // A machine whose GPU renderer cannot be made falls back to software and says so.
    const bool gpuMade = r.output.find("Window: GPU renderer (") != std::string::npos;
    if (renderer == "software") {
      EXPECT_NE(r.output.find("Window: software renderer (software; asked for)"), std::string::npos)
          << r.output;
      EXPECT_FALSE(gpuMade) << r.output;
      EXPECT_FALSE(MapsGl(maps)) << maps;
    } else {
      EXPECT_TRUE(gpuMade ||
                  r.output.find("Window: software renderer (software; the GPU renderer could not "
                                "be made)") != std::string::npos)
          << r.output;
      if (gpuMade) {
        EXPECT_NE(r.output.find("; asked for)"), std::string::npos) << r.output;
        EXPECT_TRUE(MapsGl(maps)) << maps;
      }
    }
    PngSize size = ReadPngSize(dir / "shot.png");
    ASSERT_TRUE(size.valid) << "no PNG written";
    EXPECT_EQ(size.width, 1280u);
    EXPECT_EQ(size.height, 720u);
    // The title's sky, street and cards compress to far more than a frame of one colour would
    // (a few kilobytes at this size).
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 100u * 1024u);
  }
}

TEST(Window, HeadlessRunsTakeScreenshotsWithoutADisplay) {
  TempDir dir;
  RunResult r = RunBossDash({"--headless", "--frames", "10", "--data-dir", dir / "data", "--window",
                             "960x540", "--screenshot", dir / "shot.png"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  PngSize size = ReadPngSize(dir / "shot.png");
  ASSERT_TRUE(size.valid) << "no PNG written";
  EXPECT_EQ(size.width, 960u);
  EXPECT_EQ(size.height, 540u);
}

// The game keeps its shape between 4:3 and 16:9. A headless run asked for a picture draws in a
// hidden window, which shows other shapes with bars; a run without a picture must take the same
// shape, or the same seed and script play another game (escape's boss runs at the view's width).
// Also after a scripted resize to a shape outside the range.
TEST(Window, AHeadlessRunPlaysTheSameGameWithOrWithoutAPicture) {
  for (const char* window : {"1000x1000", "2000x800"}) {
    SCOPED_TRACE(window);
    TempDir dir;
    WriteFile(dir / "play.jsonl",
              "{\"at\": 10, \"do\": \"click\", \"object\": \"ButtonGame1\"}\n"
              "{\"at\": 100, \"do\": \"tap\", \"x\": 400, \"y\": 300}\n"
              "{\"at\": 130, \"do\": \"dump\", \"file\": \"" +
                  (dir / "early.json") +
                  "\"}\n"
                  "{\"at\": 140, \"do\": \"resize\", \"width\": 900, \"height\": 900}\n");
    nlohmann::json states[2];
    nlohmann::json early[2];
    for (int picture = 0; picture < 2; ++picture) {
      std::vector<std::string> args = {"--headless",
                                       "--frames",
                                       "200",
                                       "--seed",
                                       "3",
                                       "--window",
                                       window,
                                       "--data-dir",
                                       dir / ("data" + std::to_string(picture)),
                                       "--script",
                                       dir / "play.jsonl",
                                       "--dump-state",
                                       dir / "end.json"};
      if (picture)
        args.insert(args.end(), {"--screenshot", dir / "shot.png"});
      RunResult r = RunBossDash(args);
      ASSERT_EQ(r.exitCode, 0) << r.output;
      early[picture] = nlohmann::json::parse(ReadFile(dir / "early.json"), nullptr, false);
      states[picture] = nlohmann::json::parse(ReadFile(dir / "end.json"), nullptr, false);
      ASSERT_FALSE(early[picture].is_discarded() || states[picture].is_discarded());
    }
    ASSERT_EQ(states[0]["scenes"][1], "Game1") << "the run plays escape";
    for (nlohmann::json* pair : {early, states}) {
      for (int picture = 0; picture < 2; ++picture) {
        // The console log has the window's own lines; the date of the catalogue check is the
        // wall clock's at the start of each run.
        pair[picture].erase("log");
        pair[picture]["settings"].erase("loadedJsonTime");
      }
      for (auto& [key, value] : pair[0].items())
        EXPECT_EQ(value, pair[1][key]) << "the run with a picture differs in " << key;
    }
  }
}

}  // namespace
}  // namespace e2e
