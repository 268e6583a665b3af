// What the program says on its terminal: nothing on a normal run but what the player can act on,
// every log line with --verbose, and the whole log in the --log file either way; one line and exit
// code 1 where no window can be opened; a clean end on SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "RunBinary.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Sets (or, with nullptr, removes) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

int CountLines(const std::string& text) {
  int lines = 0;
  for (char c : text)
    lines += c == '\n';
  return lines;
}

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// A window with the sound device the machine has (none on a build machine: ALSA then finds no
// card and says so at length, which must stay in the log).
TEST(Terminal, AWindowedRunIsSilentAndKeepsItsLogForTheFileAndVerbose) {
  if (!HaveXvfb())
    GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const RunResult quiet =
      RunBossDash({"--frames", "90", "--data-dir", dir / "data", "--log", dir / "game.log"}, true);
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
  EXPECT_EQ(quiet.output, "");
  const std::string log = ReadFile(dir / "game.log");
  EXPECT_NE(log.find("Window: "), std::string::npos) << log;
  EXPECT_NE(log.find("sound"), std::string::npos) << log;

  const RunResult verbose =
      RunBossDash({"--frames", "90", "--data-dir", dir / "data", "--verbose"}, true);
  ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
  EXPECT_NE(verbose.output.find("Window: "), std::string::npos) << verbose.output;
  // ALSA's own lines reach the terminal only through the log, with its prefix.
  EXPECT_EQ(verbose.output.find("ALSA lib "), std::string::npos) << verbose.output;
}

TEST(Terminal, AHeadlessRunIsSilent) {
  TempDir dir;
  const RunResult r = RunBossDash({"--headless", "--frames", "90", "--data-dir", dir / "data"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output, "");
}

// Where no window can be opened, the game (and scripts/play, before it builds anything) says so
// in one line that tells what to do, and ends with exit code 1 instead of running off screen.
// --headless, and SDL's dummy driver asked for by name, still run without a display.
TEST(Terminal, WithoutADisplayAWindowedRunSaysWhatToDoInOneLineAndExitsWithOne) {
  struct Case {
    const char* name;
    const char* display;  // nullptr: not set
    const char* videoDriver;
    bool viaPlayScript;
    int exitCode;
  } cases[] = {
      {"no DISPLAY", nullptr, nullptr, false, 1},
      {"a stale DISPLAY", ":987", nullptr, false, 1},
      {"scripts/play, no DISPLAY", nullptr, nullptr, true, 1},
      {"scripts/play, a stale DISPLAY", ":987", nullptr, true, 1},
      {"the dummy driver by name", nullptr, "dummy", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", c.videoDriver);
    // Never built by the script here: it must stop before, or this would build the whole tree.
    ScopedEnv buildDir("BOSSDASH_BUILD_DIR", (dir / "no-build").c_str());
    const std::vector<std::string> args = {"--frames", "30", "--data-dir", dir / "data"};
    std::vector<std::string> play = {std::string(BOSSDASH_SOURCE_DIR) + "/scripts/play"};
    play.insert(play.end(), args.begin(), args.end());
    const RunResult r = c.viaPlayScript ? RunProgram(play, 60) : RunBossDash(args, false, 60);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    if (c.exitCode == 0) {
      EXPECT_EQ(r.output, "");
      continue;
    }
    EXPECT_EQ(CountLines(r.output), 1) << r.output;
    EXPECT_EQ(r.output.rfind("bossdash: cannot open a window: ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("; set DISPLAY or use --headless\n"), std::string::npos) << r.output;
    if (c.display) {
      EXPECT_NE(r.output.find(c.display), std::string::npos) << r.output;
    }
    EXPECT_FALSE(fs::exists(dir / "no-build")) << "scripts/play built before it checked";
  }
  ScopedEnv display("DISPLAY", nullptr);
  TempDir dir;
  const RunResult headless =
      RunBossDash({"--headless", "--frames", "30", "--data-dir", dir / "data"});
  EXPECT_EQ(headless.exitCode, 0) << headless.output;
  EXPECT_EQ(headless.output, "");
}

std::optional<int> ProcessWith(const std::string& marker) {
  std::error_code ec;
  for (auto it = fs::directory_iterator("/proc", ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string pid = it->path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::string cmdline = ReadFile(it->path() / "cmdline");
    if (cmdline.find("bossdash\0") != std::string::npos &&
        cmdline.find(marker) != std::string::npos)
      return std::stoi(pid);
  }
  return std::nullopt;
}

// A headless run with no end of its own, sent SIGTERM (or SIGINT, as Ctrl-C does), ends as a
// window's close does: exit code 0, its state dump written, its recording ended with a quit line
// at the frame it reached.
TEST(Terminal, AHeadlessRunSentSigtermOrSigintWritesItsDumpAndEndsItsRecording) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    TempDir dir;
    const std::string marker = dir / "data";
    RunResult r;
    std::thread run([&] {
      r = RunBossDash({"--headless", "--data-dir", marker, "--dump-state", dir / "state.json",
                       "--record", dir / "session.jsonl"},
                      false, 60);
    });
    // Until the game's loop is running: its recording has frames in it.
    std::optional<int> pid;
    for (int i = 0; i < 400; ++i) {
      pid = ProcessWith(marker);
      if (pid && ReadFile(dir / "session.jsonl").find("\"frame\"") != std::string::npos)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(pid.has_value()) << "the game never started";
    kill(*pid, signal);
    run.join();
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The one word a headless run without an end says.
    EXPECT_NE(r.output.find("running headless until stopped"), std::string::npos) << r.output;
    const json state = json::parse(ReadFile(dir / "state.json"), nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << "no state dump";
    EXPECT_GT(state["frame"].get<long long>(), 0);
    std::istringstream lines(ReadFile(dir / "session.jsonl"));
    std::string last;
    for (std::string line; std::getline(lines, line);)
      last = line;
    const json quit = json::parse(last, nullptr, false);
    ASSERT_FALSE(quit.is_discarded()) << last;
    EXPECT_EQ(quit["do"], "quit");
    EXPECT_EQ(quit["at"], state["frame"]);
  }
}

}  // namespace
}  // namespace e2e
