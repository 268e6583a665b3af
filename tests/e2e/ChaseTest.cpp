#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RunBinary.h"

namespace e2e {
namespace {

using nlohmann::json;

// The active object of the dump whose path ends with `suffix`, or null.
const json* FindObject(const json& state, const std::string& suffix) {
  for (const json& o : state["objects"]) {
    const std::string path = o.value("path", "");
    if (path.size() >= suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      return &o;
  }
  return nullptr;
}

struct ChaseRun {
  const char* name;
  const char* button;
  const char* levelObject;  // the level's object, with its published fields
  const char* levelScript;
  const char* scoreKey;
  int frames;
};

class ChaseGame : public ::testing::TestWithParam<ChaseRun> {};

// From the title: pick the game, close the tip with a tap in the sky, then leave the runner to its
// fate: in spy on it never hides, in escape it runs into every obstacle of its lane until the boss
// catches it. The run ends on the failed screen with the best score stored.
TEST_P(ChaseGame, PlaysFromTheTitleToTheFailedScreenAndStoresTheBest) {
  const ChaseRun& c = GetParam();
  TempDir dir;
  WriteFile(dir / "play.jsonl", std::string("{\"at\": 10, \"do\": \"click\", \"object\": \"") +
                                    c.button +
                                    "\"}\n"
                                    "{\"at\": 120, \"do\": \"tap\", \"x\": 1100, \"y\": 560}\n");
  RunResult r = RunBossDash({"--headless", "--lang", "en", "--frames", std::to_string(c.frames),
                             "--data-dir", dir / "data", "--script", dir / "play.jsonl",
                             "--dump-state", dir / "state.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json state = json::parse(ReadFile(dir / "state.json"), nullptr, false);
  ASSERT_FALSE(state.is_discarded());

  EXPECT_TRUE(state["game"]["isLeveEnd"].get<bool>()) << "the play never failed";
  ASSERT_NE(FindObject(state, "LevelFailedPanel"), nullptr) << "no failed screen";
  const double score = state["game"]["levelScore"].get<double>();
  EXPECT_GT(score, 0.5);
  const int best = state["settings"][c.scoreKey].get<int>();
  EXPECT_EQ(best, static_cast<int>(score));

  const json* level = FindObject(state, c.levelObject);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE((*level)["fields"].contains(c.levelScript));
  const json& fields = (*level)["fields"][c.levelScript];
  for (const char* field : {"isStand", "speedRate"})
    EXPECT_TRUE(fields.contains(field)) << field;
  const json* boss = FindObject(state, "/Man");
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE((*boss)["fields"]["Man"].contains("state"));
}

INSTANTIATE_TEST_SUITE_P(
    Chase, ChaseGame,
    ::testing::Values(ChaseRun{"SpyOn", "ButtonGame0", ":Level", "Level", "score0", 60 * 14},
                      ChaseRun{"Escape", "ButtonGame1", ":Level1", "Level1", "score1", 60 * 90}),
    [](const auto& info) { return std::string(info.param.name); });

// The failed screen's replay starts a new play and the best stays stored.
TEST(ChaseGame, ReplayFromTheFailedScreenStartsAnewAndKeepsTheBest) {
  TempDir dir;
  WriteFile(dir / "play.jsonl",
            "{\"at\": 10, \"do\": \"click\", \"object\": \"ButtonGame0\"}\n"
            "{\"at\": 120, \"do\": \"tap\", \"x\": 1100, \"y\": 560}\n"
            "{\"at\": 840, \"do\": \"dump\", \"file\": \"" +
                dir / "first.json" +
                "\"}\n"
                // The first failure ever asks for a review; its dialog covers the screen.
                "{\"at\": 845, \"do\": \"click\", \"object\": \"ButtonCloseDialog\"}\n"
                "{\"at\": 850, \"do\": \"click\", \"object\": \"ButtonReplay\"}\n");
  RunResult r = RunBossDash({"--headless", "--device", "android", "--frames", "900", "--data-dir",
                             dir / "data", "--script", dir / "play.jsonl", "--dump-state",
                             dir / "state.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json first = json::parse(ReadFile(dir / "first.json"), nullptr, false);
  const json state = json::parse(ReadFile(dir / "state.json"), nullptr, false);
  ASSERT_FALSE(first.is_discarded());
  ASSERT_FALSE(state.is_discarded());
  EXPECT_TRUE(first["game"]["isLeveEnd"].get<bool>());
  EXPECT_NE(FindObject(first, "LevelFailedPanel"), nullptr);
  const int best = first["settings"]["score0"].get<int>();
  EXPECT_EQ(best, static_cast<int>(first["game"]["levelScore"].get<double>()));
  EXPECT_FALSE(state["game"]["isLeveEnd"].get<bool>()) << "the replay did not start a new play";
  EXPECT_EQ(FindObject(state, "LevelFailedPanel"), nullptr);
  EXPECT_EQ(state["settings"]["score0"].get<int>(), best);
}

}  // namespace
}  // namespace e2e
