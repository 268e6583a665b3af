// The cross-promotion panel as a player opens it from the title: the bundled demo catalogue is
// cached in the data directory, the strip shows the other games' icons (never this game's own) and
// a video, and a press on an icon is logged as an "ad_" event.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "RunBinary.h"

namespace e2e {
namespace {

using nlohmann::json;

int CountObjectsNamed(const json& state, const std::string& prefix) {
  int n = 0;
  for (const auto& o : state["objects"]) {
    const std::string path = o["path"];
    const std::string name = path.substr(path.find_last_of("/:") + 1);
    if (name.rfind(prefix, 0) == 0)
      ++n;
  }
  return n;
}

TEST(Promo, TheMoreGamesPanelShowsTheOtherGamesAndLogsAPress) {
  TempDir dir;
  const std::string opened = dir / "opened.json";
  WriteFile(dir / "run.jsonl",
            "{\"at\": 30, \"do\": \"click\", \"object\": \"ButtonMoreGames\"}\n"
            "{\"at\": 120, \"do\": \"dump\", \"file\": \"" +
                opened +
                "\"}\n"
                "{\"at\": 121, \"do\": \"click\", \"object\": \"MoreGamesIcon0\"}\n"
                "{\"at\": 130, \"do\": \"quit\"}\n");
  RunResult r = RunBossDash({"--headless", "--data-dir", dir / "data", "--script",
                             dir / "run.jsonl", "--dump-state", dir / "end.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  json state = json::parse(ReadFile(opened));
  EXPECT_EQ(CountObjectsNamed(state, "MoreGamesPanel"), 1);
  // The demo catalogue lists four games, this one among them: three icons.
  EXPECT_EQ(CountObjectsNamed(state, "MoreGamesIcon"), 3);
  // Every listed icon is cached, this game's too; only the strip leaves it out.
  const auto images = std::filesystem::path(dir / "data") / "MoreGamesImgs";
  ASSERT_TRUE(std::filesystem::exists(images));
  int cached = 0;
  for (const auto& entry : std::filesystem::directory_iterator(images)) {
    cached += entry.path().extension() == ".png";
  }
  EXPECT_EQ(cached, 4);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir / "data") / "MoreGamesVideos"));

  json end = json::parse(ReadFile(dir / "end.json"));
  bool logged = false;
  for (const auto& e : end["analytics"])
    logged |= e.dump().find("ad_") != std::string::npos;
  EXPECT_TRUE(logged) << end["analytics"].dump();
}

}  // namespace
}  // namespace e2e
