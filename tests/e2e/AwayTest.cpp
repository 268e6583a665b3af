// The real program while the game is away: scripted headless runs between suspend and resume (or
// unfocus and focus) go on counting frames with game time still, and record and replay so; and a
// window under Xvfb whose focus another X client takes for five seconds finds escape where it
// left it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "RunBinary.h"

namespace e2e {
namespace {

using nlohmann::json;

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

json ReadJson(const std::string& path) {
  return json::parse(ReadFile(path), nullptr, false);
}

// The fields of the active object whose path ends with `suffix`, or null.
json FieldsOf(const json& state, const std::string& suffix) {
  for (const json& o : state["objects"]) {
    const std::string path = o.value("path", "");
    if (path.size() >= suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      return o;
  }
  return nullptr;
}

// What of escape moves while it is played: the score, the game time, the runner and the boss.
struct Play {
  std::uint64_t frame = 0;
  double time = 0;
  double score = 0;
  json runner, boss;
};

Play PlayOf(const json& state) {
  Play p;
  p.frame = state.value("frame", 0ull);
  p.time = state.value("time", 0.0);
  p.score = state["game"].value("levelScore", 0.0);
  p.runner = FieldsOf(state, "/Player")["position"];
  p.boss = FieldsOf(state, "/Man")["position"];
  return p;
}

// Escape from the title with its tip closed at frame 120, a dump every `every` frames from
// `from` to `to`, then quit.
std::string EscapeScript(const TempDir& dir, int from, int to, int every,
                         const std::string& more = {}) {
  std::ostringstream s;
  s << "{\"at\": 10, \"do\": \"click\", \"object\": \"ButtonGame1\"}\n"
    << "{\"at\": 120, \"do\": \"tap\", \"x\": 1100, \"y\": 560}\n";
  for (int f = from; f <= to; f += every)
    s << "{\"at\": " << f << ", \"do\": \"dump\", \"file\": \""
      << (dir / ("d" + std::to_string(f) + ".json")) << "\"}\n";
  s << more << "{\"at\": " << to << ", \"do\": \"quit\"}\n";
  return s.str();
}

struct Pair {
  const char* name;
  const char* leave;
  const char* back;
};

void PrintTo(const Pair& pair, std::ostream* os) {
  *os << pair.name;
}

class AwayHeadless : public ::testing::TestWithParam<Pair> {};

TEST_P(AwayHeadless, FramesCountWhileTheGameStandsStillAndTheRecordingReplaysIt) {
  const Pair& p = GetParam();
  TempDir dir;
  const std::string away = std::string("{\"at\": 201, \"do\": \"") + p.leave + "\"}\n" +
                           "{\"at\": 401, \"do\": \"" + p.back + "\"}\n";
  WriteFile(dir / "play.jsonl", EscapeScript(dir, 200, 460, 20, away));
  RunResult r = RunBossDash({"--headless", "--device", "desktop", "--lang", "en", "--seed", "3",
                             "--data-dir", dir / "data", "--script", dir / "play.jsonl", "--record",
                             dir / "session.jsonl", "--dump-state", dir / "end.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const Play before = PlayOf(ReadJson(dir / "d200.json"));
  ASSERT_GT(before.score, 0.0) << "escape was not running";
  for (int f = 220; f <= 400; f += 20) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const Play held = PlayOf(ReadJson(dir / ("d" + std::to_string(f) + ".json")));
    EXPECT_EQ(held.frame, static_cast<std::uint64_t>(f)) << "the frames stopped counting";
    EXPECT_EQ(held.time, before.time);
    EXPECT_EQ(held.score, before.score);
    EXPECT_EQ(held.runner, before.runner);
    EXPECT_EQ(held.boss, before.boss);
  }
  const Play after = PlayOf(ReadJson(dir / "d460.json"));
  EXPECT_NEAR(after.time - before.time, 60.0 / 60.0, 1e-5) << "frames 401 to 460 played";
  EXPECT_GT(after.score, before.score);

  const std::string recording = ReadFile(dir / "session.jsonl");
  EXPECT_NE(recording.find(std::string("{\"at\":201,\"do\":\"") + p.leave + "\"}"),
            std::string::npos)
      << recording.substr(0, 2000);
  EXPECT_NE(recording.find(std::string("{\"at\":401,\"do\":\"") + p.back + "\"}"),
            std::string::npos);
  RunResult replay =
      RunBossDash({"--headless", "--device", "desktop", "--lang", "en", "--data-dir", dir / "data2",
                   "--script", dir / "session.jsonl", "--dump-state", dir / "replayed.json"});
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  json a = ReadJson(dir / "end.json");
  json b = ReadJson(dir / "replayed.json");
  ASSERT_FALSE(a.is_discarded() || b.is_discarded());
  a.erase("log");
  b.erase("log");
  for (auto& [key, value] : a.items())
    EXPECT_EQ(value, b[key]) << "the replay differs in " << key;
}

INSTANTIATE_TEST_SUITE_P(Table, AwayHeadless,
                         ::testing::Values(Pair{"Background", "suspend", "resume"},
                                           Pair{"OutOfFocus", "unfocus", "focus"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Escape in a window; once it runs, a second X client (xdotool) gives the keyboard focus to the
// root window for five seconds, then back. Every dump while the focus is away shows the same
// score, runner and boss at the same game time, the frames going on; before and after, the
// street moves.
TEST(AwayWindow, FocusTakenByAnotherClientForFiveSecondsLeavesEscapeWhereItWas) {
  if (!Have("xvfb-run") || !Have("xdotool"))
    GTEST_SKIP() << "xvfb-run or xdotool is not installed";
  TempDir dir;
  constexpr int kFrom = 130, kTo = 800, kEvery = 10;
  WriteFile(dir / "play.jsonl", EscapeScript(dir, kFrom, kTo, kEvery));
  const std::string game = std::string(BOSSDASH_TEST_BIN_DIR) + "/bossdash";
  // While the focus is away the script notes the newest dump twice, a second after taking it and
  // just before giving it back: every dump between those two was written while the game was
  // away, however many frames a second the machine managed meanwhile.
  const std::string newestDump =
      "ls '" + dir.Path().string() +
      "' | sed -n 's/^d\\([0-9]*\\)\\.json$/\\1/p' | sort -n | tail -n 1";
  WriteFile(dir / "drive.sh",
            "set -u\n"
            "'" +
                game + "' --device desktop --lang en --data-dir '" + (dir / "data") +
                "' --script '" + (dir / "play.jsonl") + "' --log '" + (dir / "log.txt") +
                "' &\n"
                "game=$!\n"
                "n=0\n"
                "until [ -f '" +
                (dir / "d200.json") +
                "' ] || [ $n -gt 600 ]; do sleep 0.05; n=$((n+1)); done\n"
                "win=$(xdotool search --name 'Boss Dash' | head -n 1)\n"
                "root=$(xdotool search --maxdepth 0 --name '')\n"
                "xdotool windowfocus \"$win\"\n"
                "sleep 0.2\n"
                "xdotool windowfocus \"$root\"\n"
                "sleep 1\n" +
                newestDump + " > '" + (dir / "away-from") + "'\n" + "sleep 4\n" + newestDump +
                " > '" + (dir / "away-to") + "'\n" +
                "xdotool windowfocus \"$win\"\n"
                "wait $game\n");
  RunResult r =
      RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "sh", (dir / "drive.sh")},
                 /*timeoutSeconds=*/90);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string log = ReadFile(dir / "log.txt");
  ASSERT_NE(log.find("Window: focus lost"), std::string::npos) << log;
  ASSERT_NE(log.find("Window: focus back"), std::string::npos) << log;

  std::vector<Play> plays;
  for (int f = kFrom; f <= kTo; f += kEvery) {
    const json state = ReadJson(dir / ("d" + std::to_string(f) + ".json"));
    ASSERT_FALSE(state.is_discarded()) << "no dump at frame " << f;
    plays.push_back(PlayOf(state));
  }
  // The dumps written while the focus was away, by the marks the script took: those after the
  // first mark, up to the second.
  const auto mark = [&](const char* name) {
    return static_cast<std::uint64_t>(std::atoll(ReadFile(dir / name).c_str()));
  };
  const std::uint64_t awayFrom = mark("away-from"), awayTo = mark("away-to");
  ASSERT_GE(awayFrom, static_cast<std::uint64_t>(kFrom + kEvery))
      << "no dump before the focus went";
  ASSERT_GT(awayTo, awayFrom) << "no frame went by in four seconds away";
  ASSERT_LT(awayTo, static_cast<std::uint64_t>(kTo))
      << "the script ended before the focus came back";
  std::size_t start = 0, length = 0;
  for (std::size_t i = 0; i < plays.size(); ++i) {
    if (plays[i].frame <= awayFrom || plays[i].frame > awayTo)
      continue;
    if (length++ == 0)
      start = i;
  }
  const Play& held = plays[start];
  for (std::size_t i = start; i < start + length; ++i) {
    SCOPED_TRACE("frame " + std::to_string(plays[i].frame));
    EXPECT_EQ(plays[i].time, held.time) << "game time went on while the focus was away";
    EXPECT_EQ(plays[i].score, held.score);
    EXPECT_EQ(plays[i].runner, held.runner);
    EXPECT_EQ(plays[i].boss, held.boss);
  }
  ASSERT_GT(start, 0u);
  EXPECT_GT(held.score, plays.front().score) << "escape did not run before";
  ASSERT_LT(start + length, plays.size()) << "the focus never came back";
  EXPECT_GT(plays.back().score, held.score) << "escape did not run on after";
  EXPECT_NE(plays.back().runner, nullptr);
}

}  // namespace
}  // namespace e2e
