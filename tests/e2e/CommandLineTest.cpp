#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "RunBinary.h"

namespace e2e {
namespace {

using nlohmann::json;

TEST(CommandLine, HeadlessRunOnAFreshDataDirectoryDumpsEveryMember) {
  TempDir dir;
  const std::string data = dir / "data";
  RunResult r = RunBossDash(
      {"--headless", "--frames", "30", "--data-dir", data, "--dump-state", dir / "s.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // With exceptions off, a broken dump parses to a discarded value, so the failure shows as a
  // readable assertion instead of a thrown exception.
  json state = json::parse(ReadFile(dir / "s.json"), nullptr, false);
  ASSERT_FALSE(state.is_discarded()) << "the dump is not valid JSON";
  for (const char* member :
       {"frame", "time", "scenes", "game", "settings", "objects", "log", "analytics", "sdk"}) {
    EXPECT_TRUE(state.contains(member)) << member;
  }
  EXPECT_EQ(state["frame"], 30);
  // 30 frames at 1/60 s each make 0.5 s; the tolerance absorbs rounding in the summed time.
  EXPECT_NEAR(state["time"].get<double>(), 0.5, 1e-4);
  EXPECT_TRUE(state["scenes"].is_array());
  EXPECT_TRUE(state["objects"].is_array());
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "settings.db"));
}

struct BadScriptCase {
  const char* name;
  const char* script;
  const char* mentions;
};

class BadScript : public ::testing::TestWithParam<BadScriptCase> {};

TEST_P(BadScript, ExitsWithTwoNamingTheLine) {
  TempDir dir;
  WriteFile(dir / "run.jsonl", GetParam().script);
  // Five frames bound a script that is wrongly accepted, yet still reach frame 2, where the click
  // on a missing object has to fail.
  RunResult r = RunBossDash(
      {"--headless", "--frames", "5", "--data-dir", dir / "data", "--script", dir / "run.jsonl"});
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find(GetParam().mentions), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScript,
    ::testing::Values(
        BadScriptCase{"UnknownAction",
                      "{\"at\": 1, \"do\": \"tap\", \"x\": 1, \"y\": 1}\n"
                      "{\"at\": 2, \"do\": \"jump\"}\n",
                      "run.jsonl:2: unknown action 'jump'"},
        BadScriptCase{"NotJson", "\n{\"at\": 1, \"do\": \"quit\"}\nthis is not json\n",
                      "run.jsonl:3: not a JSON object"},
        BadScriptCase{"MissingFrame", "{\"do\": \"quit\"}\n", "run.jsonl:1:"},
        BadScriptCase{"PressWithoutPosition", "{\"at\": 3, \"do\": \"press\"}\n",
                      "run.jsonl:1: action 'press' needs"},
        BadScriptCase{"ClickWithoutObject", "{\"at\": 3, \"do\": \"click\"}\n", "run.jsonl:1:"},
        BadScriptCase{"ClickOnMissingObject",
                      "{\"at\": 2, \"do\": \"click\", \"object\": \"NoSuchButton\"}\n",
                      "script line 1: click: no active object named 'NoSuchButton'"}),
    [](const auto& info) { return info.param.name; });

TEST(CommandLine, UnknownOptionsAndBadValuesExitWithTwo) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--bogus"},
                                               {"--frames", "many"},
                                               {"--device", "phone"},
                                               {"--window", "12"},
                                               {"--renderer", "opengl"},
                                               {"--renderer"},
                                               {"--dt"},
                                               {"--", "--headless"},
                                               {"--headless", "--", "extra"}}) {
    RunResult r = RunBossDash(args);
    EXPECT_EQ(r.exitCode, 2) << args[0] << ": " << r.output;
    // One line names the option that was wrong.
    EXPECT_NE(r.output.find("bossdash: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(args.back()), std::string::npos) << r.output;
  }
}

// Values are taken in any case, and `--` ends the options as for any program.
TEST(CommandLine, ValuesInAnyCaseAndTheEndOfTheOptionsAreAccepted) {
  TempDir dir;
  RunResult r = RunBossDash({"--headless", "--frames", "3", "--data-dir", dir / "data", "--device",
                             "Desktop", "--renderer", "SOFTWARE", "--window", "1024X768",
                             "--safe-area", "0,0,0,0,Portrait", "--"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

// --help fits a terminal of 80 columns and says how the program ends and where bugs go.
TEST(CommandLine, HelpFitsEightyColumnsWithEveryExitCodeAndWhereToReportBugs) {
  RunResult help = RunBossDash({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  std::istringstream lines(help.output);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(line.size(), 80u) << line;
  for (const char* text : {"Exit status:\n  0  ", "\n  1  ", "\n  2  ", "Report bugs at http",
                           "--verbose", "--record", "--log"}) {
    EXPECT_NE(help.output.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(help.output.find("phone platform to simulate"), std::string::npos);
}

TEST(CommandLine, HelpAndVersion) {
  RunResult help = RunBossDash({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--headless", "--script", "--dump-state", "--screenshot",
                             "--catalogue-url", "--package-id", "--device", "--renderer"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  RunResult version = RunBossDash({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // Searching backwards from position 0 can match at the start alone, so this is a starts-with
  // test.
  EXPECT_EQ(version.output.rfind("bossdash ", 0), 0u) << version.output;
}

TEST(CommandLine, ScriptQuitAndDumpActionsTakeEffectAtTheirFrame) {
  TempDir dir;
  WriteFile(dir / "run.jsonl", "{\"at\": 4, \"do\": \"dump\", \"file\": \"" + (dir / "mid.json") +
                                   "\"}\n{\"at\": 9, \"do\": \"quit\"}\n");
  // No --frames is given: the scripted quit at frame 9 ends the run, and the final dump must carry
  // that number.
  RunResult r = RunBossDash({"--headless", "--data-dir", dir / "data", "--script",
                             dir / "run.jsonl", "--dump-state", dir / "end.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(json::parse(ReadFile(dir / "mid.json"))["frame"], 4);
  EXPECT_EQ(json::parse(ReadFile(dir / "end.json"))["frame"], 9);
}

}  // namespace
}  // namespace e2e
