// What a start costs: the libraries a headless start loads, against those loaded on demand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace e2e {
namespace {

int CountFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  int n = 0;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    ++n;
  }
  return n;
}

// The heavy libraries are loaded only when they are needed: the dynamic linker's own account of
// the files it opens shows neither FFmpeg nor SDL2_mixer in a headless run that stays on the
// title, and shows FFmpeg once the More games panel plays its video. libcurl is not loaded at
// all while no server is configured, not even by the first start of a day, which reads the
// bundled catalogue and its pictures.
TEST(Startup, AHeadlessStartLoadsNoVideoStackMixerOrCurlAndThePanelLoadsTheDecoder) {
  struct LinkerTrace {
    LinkerTrace() { setenv("LD_DEBUG", "files", 1); }
    ~LinkerTrace() { unsetenv("LD_DEBUG"); }
  };
  TempDir dir;
  WriteFile(dir / "title.jsonl", "{\"at\": 90, \"do\": \"quit\"}\n");
  WriteFile(dir / "panel.jsonl",
            "{\"at\": 30, \"do\": \"click\", \"object\": \"ButtonMoreGames\"}\n"
            "{\"at\": 90, \"do\": \"quit\"}\n");
  RunResult firstOfDay;
  RunResult title;
  RunResult panel;
  int firstOfDayPictures = 0;
  {
    LinkerTrace trace;
    const std::vector<std::string> onTitle = {"--headless", "--data-dir", dir / "data", "--script",
                                              dir / "title.jsonl"};
    firstOfDay = RunBossDash(onTitle);
    firstOfDayPictures = CountFiles(std::filesystem::path(dir / "data") / "MoreGamesImgs");
    title = RunBossDash(onTitle);
    panel = RunBossDash({"--headless", "--data-dir", dir / "data", "--script", dir / "panel.jsonl",
                         "--dump-state", dir / "panel.json"});
  }
  for (const RunResult* run : {&firstOfDay, &title, &panel})
    ASSERT_EQ(run->exitCode, 0) << run->output;
  for (const RunResult* run : {&firstOfDay, &title}) {
    // The trace is there at all: the program's own libraries are named in it.
    ASSERT_NE(run->output.find("libSDL2"), std::string::npos) << run->output.substr(0, 2000);
    EXPECT_EQ(run->output.find("libavformat"), std::string::npos);
    EXPECT_EQ(run->output.find("libavcodec"), std::string::npos);
    EXPECT_EQ(run->output.find("libSDL2_mixer"), std::string::npos);
  }
  // The first start did read the catalogue and fetched its pictures, without libcurl.
  EXPECT_GT(firstOfDayPictures, 0);
  for (const RunResult* run : {&firstOfDay, &title, &panel})
    EXPECT_EQ(run->output.find("libcurl"), std::string::npos);
  EXPECT_NE(panel.output.find("libavformat"), std::string::npos);
  EXPECT_NE(panel.output.find("libavcodec"), std::string::npos);
  // It was loaded for the video the panel chose.
  EXPECT_NE(ReadFile(dir / "panel.json").find("\"videoUrl\": \""), std::string::npos);
}

}  // namespace
}  // namespace e2e
