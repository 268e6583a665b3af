// What a start costs: the libraries a headless start loads, against those loaded on demand.

#include <gtest/gtest.h>

#include <cstdlib>

#include "RunBinary.h"

namespace e2e {
namespace {

// The heavy libraries are loaded only when they are needed: the dynamic linker's own account of
// the files it opens shows neither FFmpeg nor SDL2_mixer in a headless run that stays on the
// title, and shows FFmpeg once the More games panel plays its video.
TEST(Startup, AHeadlessStartLoadsNoVideoStackOrMixerAndThePanelLoadsTheDecoder) {
  struct LinkerTrace {
    LinkerTrace() { setenv("LD_DEBUG", "files", 1); }
    ~LinkerTrace() { unsetenv("LD_DEBUG"); }
  };
  TempDir dir;
  WriteFile(dir / "title.jsonl", "{\"at\": 90, \"do\": \"quit\"}\n");
  WriteFile(dir / "panel.jsonl",
            "{\"at\": 30, \"do\": \"click\", \"object\": \"ButtonMoreGames\"}\n"
            "{\"at\": 90, \"do\": \"quit\"}\n");
  RunResult title;
  RunResult panel;
  {
    LinkerTrace trace;
    title =
        RunBossDash({"--headless", "--data-dir", dir / "data", "--script", dir / "title.jsonl"});
    panel = RunBossDash({"--headless", "--data-dir", dir / "data", "--script", dir / "panel.jsonl",
                         "--dump-state", dir / "panel.json"});
  }
  ASSERT_EQ(title.exitCode, 0) << title.output;
  ASSERT_EQ(panel.exitCode, 0) << panel.output;
  // The trace is there at all: the program's own libraries are named in it.
  ASSERT_NE(title.output.find("libSDL2"), std::string::npos) << title.output.substr(0, 2000);
  EXPECT_EQ(title.output.find("libavformat"), std::string::npos);
  EXPECT_EQ(title.output.find("libavcodec"), std::string::npos);
  EXPECT_EQ(title.output.find("libSDL2_mixer"), std::string::npos);
  EXPECT_NE(panel.output.find("libavformat"), std::string::npos);
  EXPECT_NE(panel.output.find("libavcodec"), std::string::npos);
  // It was loaded for the video the panel chose.
  EXPECT_NE(ReadFile(dir / "panel.json").find("\"videoUrl\": \""), std::string::npos);
}

}  // namespace
}  // namespace e2e
