// The desktop program runs as a plain computer unless told otherwise: its settings can quit the
// game, and Esc on the title does too; the phone profiles, one option away, keep their ways.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RunBinary.h"

namespace e2e {
namespace {

using nlohmann::json;

struct QuitCase {
  const char* name;
  const char* device;  // nullptr: the default
  const char* script;
  bool quits;
};

// Each run is given 300 frames; one that quits ends long before them.
TEST(DesktopProfile, QuitInTheSettingsAndEscOnTheTitleEndTheGameOnTheDesktopOnly) {
  const QuitCase cases[] = {
      {"the Quit button, by default", nullptr,
       "{\"at\": 5, \"do\": \"click\", \"object\": \"ButtonSettings\"}\n"
       "{\"at\": 40, \"do\": \"click\", \"object\": \"ButtonQuit\"}\n",
       true},
      {"Esc on the title, by default", nullptr,
       "{\"at\": 20, \"do\": \"key\", \"key\": \"escape\"}\n", true},
      {"Esc on the title, on android", "android",
       "{\"at\": 20, \"do\": \"key\", \"key\": \"escape\"}\n", false},
      // A page is left by closing its tab.
      {"Esc on the title, in a browser", "web",
       "{\"at\": 20, \"do\": \"key\", \"key\": \"escape\"}\n", false},
      // Esc with the settings open closes them; the game goes on.
      {"Esc over the settings", "desktop",
       "{\"at\": 5, \"do\": \"click\", \"object\": \"ButtonSettings\"}\n"
       "{\"at\": 40, \"do\": \"key\", \"key\": \"escape\"}\n",
       false},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir / "run.jsonl", c.script);
    std::vector<std::string> args = {"--headless",      "--frames",     "300",
                                     "--data-dir",      dir / "data",   "--script",
                                     dir / "run.jsonl", "--dump-state", dir / "end.json"};
    if (c.device) {
      args.push_back("--device");
      args.push_back(c.device);
    }
    const RunResult r = RunBossDash(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json end = json::parse(ReadFile(dir / "end.json"), nullptr, false);
    ASSERT_FALSE(end.is_discarded());
    if (c.quits) {
      EXPECT_LT(end["frame"].get<int>(), 100) << "the game did not quit";
    } else {
      EXPECT_EQ(end["frame"], 300) << "the game quit";
      EXPECT_EQ(end["scenes"], json::array({"Boot", "UI", "KeepAcrossLoads"}));
    }
  }
}

// The phones have no Quit button: their apps are left by the system's own buttons; nor has a page
// in a browser, which cannot close its tab.
TEST(DesktopProfile, ThePhoneAndBrowserProfilesHaveNoQuitButton) {
  for (const char* device : {"android", "web"}) {
    SCOPED_TRACE(device);
    TempDir dir;
    WriteFile(dir / "run.jsonl",
              "{\"at\": 5, \"do\": \"click\", \"object\": \"ButtonSettings\"}\n"
              "{\"at\": 40, \"do\": \"click\", \"object\": \"ButtonQuit\"}\n");
    const RunResult r = RunBossDash({"--headless", "--frames", "100", "--device", device,
                                     "--data-dir", dir / "data", "--script", dir / "run.jsonl"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("no active object named 'ButtonQuit'"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace e2e
