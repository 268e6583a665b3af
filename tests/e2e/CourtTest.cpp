#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "RunBinary.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int FPS = 60;
// The basketball level's first ball leaves one second after the tip is dismissed and, at score
// 0, covers 0.004 of its curve per 1/100 s.
constexpr double BALL_STEP_PER_FRAME = 0.004 * 100.0 / FPS;

json ReadState(const std::string& path) {
  json state = json::parse(ReadFile(path), nullptr, false);
  EXPECT_FALSE(state.is_discarded()) << path << " is not valid JSON";
  return state;
}

const json* FindObject(const json& state, const std::string& path) {
  for (const json& object : state["objects"]) {
    if (object["path"] == path)
      return &object;
  }
  return nullptr;
}

int CountCalls(const json& state, const std::string& call) {
  int n = 0;
  for (const json& c : state["sdk"]) {
    if (c.is_string() && c.get<std::string>() == call)
      ++n;
  }
  return n;
}

std::string Line(int at, const std::string& action, const std::string& rest) {
  return "{\"at\": " + std::to_string(at) + ", \"do\": \"" + action + "\"" + rest + "}\n";
}
std::string Click(int at, const std::string& object) {
  return Line(at, "click", ", \"object\": \"" + object + "\"");
}
std::string At(int at, const std::string& action, int x, int y) {
  return Line(at, action, ", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y));
}

// From the title into the basketball level, past its tip.
std::string BasketballOpening() {
  return Click(10, "ButtonGame2") + At(90, "tap", 640, 360);
}

TEST(Court, BasketballFromTheTitleToTheFailedScreenStoresTheBest) {
  TempDir dir;
  // A first run finds where and when the first ball is thrown; the same seed and the same input
  // make the second run throw it the same way.
  const std::string scout = dir / "scout.jsonl";
  WriteFile(scout, BasketballOpening() +
                       Line(170, "dump", ", \"file\": \"" + (dir / "throw.json") + "\""));
  RunResult first = RunBossDash({"--headless", "--device", "android", "--seed", "7", "--frames",
                                 "175", "--data-dir", dir / "scout-data", "--script", scout});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const json thrown = ReadState(dir / "throw.json");
  const json* ball = FindObject(thrown, "Game2:Level2/Ball");
  ASSERT_NE(ball, nullptr) << "no ball in flight at frame 170";
  const double x = (*ball)["position"][0];
  const double step = (*ball)["fields"]["Basketball"]["step"];
  const int throwFrame = 170 - static_cast<int>(std::lround(step / BALL_STEP_PER_FRAME));

  // Swipe toward the ball two seconds into its 2.5-second flight, as it nears the character;
  // then let every later ball through until the three lives are gone.
  const int swipe = throwFrame + 2 * FPS;
  const int dx = x > 0 ? 60 : -60;
  const std::string play = dir / "play.jsonl";
  WriteFile(play, BasketballOpening() + At(swipe - 2, "press", 640, 300) +
                      At(swipe, "move", 640 + dx, 300) + At(swipe + 4, "release", 640 + dx, 300));
  RunResult run =
      RunBossDash({"--headless", "--device", "android", "--seed", "7", "--frames", "2400",
                   "--data-dir", dir / "data", "--script", play, "--dump-state", dir / "end.json"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json state = ReadState(dir / "end.json");
  EXPECT_EQ(state["game"]["gameLevel"], 2);
  EXPECT_EQ(state["game"]["isLeveEnd"], true);
  EXPECT_EQ(state["game"]["levelScore"], 1.0) << "the swipe should have hit the first ball";
  EXPECT_EQ(state["settings"]["score2"], 1);
  const json* failed = FindObject(state, "Game2:LevelCanvas/LevelFailedPanel");
  ASSERT_NE(failed, nullptr) << "the failed screen is not showing";
  EXPECT_EQ((*failed)["fields"]["UILevelFailed"]["score"], 1);
  EXPECT_EQ(CountCalls(state, "gameServices.ReportScore(1, CgkIbossdash2bal00)"), 1);
  const json* player = FindObject(state, "Game2:Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((*player)["fields"]["Level2Player"]["life"], 0);
}

TEST(Court, MuscleFromTheTitleToTheFailedScreenStoresTheBest) {
  TempDir dir;
  // The fourth card sits under the right arrow until the list scrolls.
  std::string script = Click(10, "ArrowRight") + Click(50, "ButtonGame3");
  // The press that dismisses the tip lifts the arms from 30 to 10 degrees; the next reaches the
  // top: the first repetition (mass 2).
  script += At(130, "tap", 640, 360) + At(140, "tap", 640, 360);
  // The arms sink past the lower mark in about two seconds; two presses bring them up again
  // (mass 3); a third at the top counts nothing.
  script += At(300, "tap", 640, 360) + At(310, "tap", 640, 360) + At(320, "tap", 640, 360);
  const std::string file = dir / "play.jsonl";
  WriteFile(file, script);
  RunResult run = RunBossDash({"--headless", "--device", "android", "--frames", "900", "--data-dir",
                               dir / "data", "--script", file, "--dump-state", dir / "end.json"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json state = ReadState(dir / "end.json");
  EXPECT_EQ(state["game"]["gameLevel"], 3);
  EXPECT_EQ(state["game"]["isLeveEnd"], true);
  EXPECT_EQ(state["game"]["levelScore"], 3.0);
  EXPECT_EQ(state["settings"]["score3"], 3);
  const json* failed = FindObject(state, "Game3:LevelCanvas/LevelFailedPanel");
  ASSERT_NE(failed, nullptr) << "the failed screen is not showing";
  EXPECT_EQ((*failed)["fields"]["UILevelFailed"]["score"], 3);
  EXPECT_EQ(CountCalls(state, "gameServices.ReportScore(3, CgkIbossdash3mus00)"), 1);
  const json* player = FindObject(state, "Game3:Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ((*player)["fields"]["Level3Player"]["state"], "hurt");
}

}  // namespace
}  // namespace e2e
