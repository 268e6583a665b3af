// What the program says on its terminal: nothing on a normal run but what the player can act on,
// every log line with --verbose, and the whole log in the --log file either way.

#include <gtest/gtest.h>

#include <cstdlib>

#include "RunBinary.h"

namespace e2e {
namespace {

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

}  // namespace
}  // namespace e2e
