#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "RunBinary.h"

// Keys and gamepad buttons in scripts, and a recorded session played again.

namespace e2e {
namespace {

using nlohmann::json;

bool HaveXvfb() {
  return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

json ReadJson(const std::string& path) {
  return json::parse(ReadFile(path), nullptr, false);
}

// The title's focus, shown by an arrow key and pressed with Enter, starts a game; Escape goes back
// to the title from it. The same with the gamepad's d-pad, A and B.
TEST(Input, KeysAndGamepadDriveTheMenusIntoALevelAndBack) {
  struct Case {
    const char* name;
    const char* move;
    const char* press;
    const char* back;
    const char* field;
    const char* action;
  } cases[] = {{"keys", "right", "return", "escape", "key", "key"},
               // SDL's own spelling of the names is taken too.
               {"keys as SDL spells them", "Right", "Return", "Escape", "key", "key"},
               {"gamepad", "dpright", "a", "b", "button", "pad"},
               {"gamepad in capitals", "DPRIGHT", "A", "B", "button", "pad"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto line = [&](int at, const char* name) {
      return "{\"at\": " + std::to_string(at) + ", \"do\": \"" + c.action + "\", \"" + c.field +
             "\": \"" + name + "\"}\n";
    };
    WriteFile(dir / "play.jsonl", line(10, c.move) + "{\"at\": 15, \"do\": \"dump\", \"file\": \"" +
                                      (dir / "focused.json") + "\"}\n" + line(20, c.press) +
                                      "{\"at\": 200, \"do\": \"dump\", \"file\": \"" +
                                      (dir / "level.json") + "\"}\n" + line(220, c.back));
    RunResult r = RunBossDash({"--headless", "--device", "desktop", "--lang", "en", "--frames",
                               "400", "--data-dir", dir / "data", "--script", dir / "play.jsonl",
                               "--dump-state", dir / "end.json"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json focused = ReadJson(dir / "focused.json");
    const json level = ReadJson(dir / "level.json");
    const json end = ReadJson(dir / "end.json");
    ASSERT_FALSE(focused.is_discarded() || level.is_discarded() || end.is_discarded());
    // Moving the focus presses nothing; the title is still there.
    EXPECT_EQ(focused["scenes"], json::array({"Boot", "UI", "KeepAcrossLoads"}));
    const std::string game = "Game" + std::to_string(level["game"]["gameLevel"].get<int>());
    EXPECT_EQ(level["scenes"], json::array({"Boot", game, "KeepAcrossLoads"}))
        << "the press started a game";
    EXPECT_EQ(end["scenes"], json::array({"Boot", "UI", "KeepAcrossLoads"})) << "back at the title";
  }
}

// After the mouse has hidden the focus ring, the first Enter only shows it again; the second
// presses the focused card. (An Enter used to press a button whose ring the mouse had hidden.)
TEST(Input, AnEnterAfterTheMouseShowsTheFocusBeforeItPresses) {
  TempDir dir;
  auto at = [](int frame, const std::string& rest) {
    return "{\"at\": " + std::to_string(frame) + ", " + rest + "}\n";
  };
  WriteFile(dir / "play.jsonl",
            at(10, "\"do\": \"key\", \"key\": \"right\"") +
                at(20, "\"do\": \"move\", \"x\": 640, \"y\": 700") +
                at(30, "\"do\": \"key\", \"key\": \"return\"") +
                at(60, "\"do\": \"dump\", \"file\": \"" + (dir / "shown.json") + "\"") +
                at(70, "\"do\": \"key\", \"key\": \"return\""));
  RunResult r = RunBossDash({"--headless", "--device", "desktop", "--lang", "en", "--frames", "250",
                             "--data-dir", dir / "data", "--script", dir / "play.jsonl",
                             "--dump-state", dir / "end.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const json shown = ReadJson(dir / "shown.json");
  const json end = ReadJson(dir / "end.json");
  ASSERT_FALSE(shown.is_discarded() || end.is_discarded());
  EXPECT_EQ(shown["scenes"], json::array({"Boot", "UI", "KeepAcrossLoads"}))
      << "the first Enter pressed the card";
  EXPECT_NE(end["scenes"][1], "UI") << "the second Enter pressed nothing";
}

TEST(Input, UnknownKeysAndButtonsAreScriptErrors) {
  const char* lines[] = {"{\"at\": 1, \"do\": \"key\", \"key\": \"Spacebar\"}",
                         "{\"at\": 1, \"do\": \"keydown\"}",
                         "{\"at\": 1, \"do\": \"pad\", \"button\": \"dpup2\"}",
                         "{\"at\": 1, \"do\": \"frame\", \"dt\": 0}",
                         "{\"at\": 1, \"do\": \"resize\", \"width\": 0, \"height\": 720}"};
  for (const char* text : lines) {
    SCOPED_TRACE(text);
    TempDir dir;
    WriteFile(dir / "bad.jsonl", std::string(text) + "\n");
    RunResult r = RunBossDash(
        {"--headless", "--frames", "5", "--data-dir", dir / "data", "--script", dir / "bad.jsonl"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("bad.jsonl:1"), std::string::npos) << r.output;
  }
}

// A scripted session in a real window (under Xvfb) is recorded with its keys; the recording
// played headless, with nothing else given, ends in the same state: the frames last as long as
// they did in the window, the seed, the date clock, the device profile, the language and the
// window size are the recorded ones. Only the console log may differ (the window's own lines).
TEST(Input, ARecordedWindowedSessionReplaysHeadlessToTheSameState) {
  if (!HaveXvfb())
    GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  WriteFile(dir / "play.jsonl",
            "{\"at\": 10, \"do\": \"key\", \"key\": \"right\"}\n"
            "{\"at\": 20, \"do\": \"key\", \"key\": \"right\"}\n"
            "{\"at\": 30, \"do\": \"key\", \"key\": \"return\"}\n"
            "{\"at\": 150, \"do\": \"key\", \"key\": \"space\"}\n"
            "{\"at\": 200, \"do\": \"key\", \"key\": \"up\"}\n"
            "{\"at\": 240, \"do\": \"keydown\", \"key\": \"down\"}\n"
            "{\"at\": 243, \"do\": \"keyup\", \"key\": \"down\"}\n"
            "{\"at\": 260, \"do\": \"tap\", \"x\": 640, \"y\": 300}\n");
  RunResult windowed =
      RunBossDash({"--device", "desktop", "--lang", "en", "--frames", "400", "--seed", "7",
                   "--data-dir", dir / "data1", "--script", dir / "play.jsonl", "--record",
                   dir / "session.jsonl", "--dump-state", dir / "windowed.json"},
                  /*underXvfb=*/true);
  ASSERT_EQ(windowed.exitCode, 0) << windowed.output;

  // The recording holds the keys, the pointer, the seed and every frame's length.
  const std::string recording = ReadFile(dir / "session.jsonl");
  int frames = 0, keys = 0;
  bool session = false;
  std::istringstream lines(recording);
  for (std::string text; std::getline(lines, text);) {
    const json j = json::parse(text, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << text;
    const std::string action = j["do"];
    frames += action == "frame";
    keys += action == "keydown" || action == "keyup";
    if (action == "session") {
      session = true;
      EXPECT_EQ(j["seed"], 7);
      EXPECT_EQ(j["device"], "desktop");
      EXPECT_EQ(j["lang"], "en");
      EXPECT_EQ(j["width"], 1280);
      EXPECT_EQ(j["height"], 720);
    }
  }
  EXPECT_TRUE(session);
  EXPECT_EQ(frames, 400);
  EXPECT_EQ(keys, 12);

  // Under another language than the recording's, which the replay must not take.
  const char* language = std::getenv("LANGUAGE");
  const std::string oldLanguage = language ? language : "";
  setenv("LANGUAGE", "zh_CN", 1);
  RunResult replay = RunBossDash({"--headless", "--data-dir", dir / "data2", "--script",
                                  dir / "session.jsonl", "--dump-state", dir / "replayed.json"});
  if (language)
    setenv("LANGUAGE", oldLanguage.c_str(), 1);
  else
    unsetenv("LANGUAGE");
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  json a = ReadJson(dir / "windowed.json");
  json b = ReadJson(dir / "replayed.json");
  ASSERT_FALSE(a.is_discarded() || b.is_discarded());
  // The session reached a level and played in it, so the states have something to differ in.
  ASSERT_EQ(a["scenes"].size(), 3u);
  EXPECT_EQ(a["scenes"][1].get<std::string>().rfind("Game", 0), 0u) << a["scenes"];
  EXPECT_FALSE(a["game"]["isPause"].get<bool>()) << "the tip was dismissed and the level plays";
  a.erase("log");
  b.erase("log");
  for (auto& [key, value] : a.items())
    EXPECT_EQ(value, b[key]) << "the replay differs in " << key;
  EXPECT_EQ(a.size(), b.size());
}

}  // namespace
}  // namespace e2e
