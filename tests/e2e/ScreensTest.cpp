/*
 * Runs the whole program headless on scripted clicks and checks the JSON state it dumps. RunScript
 * writes the script, runs the binary and parses the dump; FieldsOf then picks one object's script
 * fields out of it. State passes between runs only through the data directory, so a test that
 * checks a restart must hand both runs the same one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RunBinary.h"

namespace e2e {
namespace {

using nlohmann::json;

// The fields a script of the named object published in the dump, or null.
json FieldsOf(const json& state, const std::string& objectName, const std::string& script) {
  for (const json& o : state["objects"]) {
    const std::string path = o.value("path", "");
    // The slash makes the whole last path part match: "/ButtonSound" fits "Panel/ButtonSound" but
    // not "Panel/MyButtonSound".
    const std::string suffix = "/" + objectName;
    // The size test must come first: the unsigned subtraction would wrap for a shorter path, and
    // compare would throw.
    if (path.size() >= suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        o.contains("fields") && o["fields"].contains(script)) {
      return o["fields"][script];
    }
  }
  // Callers check is_object() before indexing, because a const null value throws on a key lookup.
  return nullptr;
}

// `name` keeps the script and dump of several runs in one folder apart, as with "mute" and
// "restart".
json RunScript(TempDir& dir, const std::string& data, const std::string& script,
               const std::string& name, const std::vector<std::string>& more = {}) {
  WriteFile(dir / (name + ".jsonl"), script);
  std::vector<std::string> args = {"--headless",
                                   "--frames",
                                   "60",
                                   "--data-dir",
                                   data,
                                   "--script",
                                   dir / (name + ".jsonl"),
                                   "--dump-state",
                                   dir / (name + ".json")};
  args.insert(args.end(), more.begin(), more.end());
  RunResult r = RunBossDash(args);
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // With exceptions off, an absent or malformed dump gives a discarded value, which callers must
  // test for first.
  return json::parse(ReadFile(dir / (name + ".json")), nullptr, false);
}

TEST(Screens, SoundSwitchMutedInSettingsIsStillMutedAfterARestart) {
  TempDir dir;
  const std::string data = dir / "data";
  json first = RunScript(dir, data,
                         "{\"at\": 10, \"do\": \"click\", \"object\": \"ButtonSettings\"}\n"
                         "{\"at\": 20, \"do\": \"click\", \"object\": \"ButtonSound\"}\n"
                         "{\"at\": 30, \"do\": \"click\", \"object\": \"ButtonClose\"}\n",
                         "mute");
  ASSERT_FALSE(first.is_discarded());
  EXPECT_EQ(first["settings"]["AudioManager_EffectsMute"], 1);
  EXPECT_EQ(first["game"]["isPause"], false) << "closing the settings resumes";

  // This run never clicks the sound button, so a mute seen here comes from the data the first run
  // saved.
  json second = RunScript(
      dir, data, "{\"at\": 10, \"do\": \"click\", \"object\": \"ButtonSettings\"}\n", "restart");
  ASSERT_FALSE(second.is_discarded());
  EXPECT_EQ(second["settings"]["AudioManager_EffectsMute"], 1);
  const json sound = FieldsOf(second, "ButtonSound", "Clip");
  ASSERT_TRUE(sound.is_object()) << "the sound button is not in the dump";
  EXPECT_EQ(sound["curFrame"], 1) << "the button shows the muted picture";
  EXPECT_EQ(second["game"]["isPause"], true) << "the open settings pause";
}

TEST(Screens, TheLanguageCodeChoosesTheLanguageOfThePictures) {
  struct Case {
    const char* lang;
    int frame;
  };
  for (const Case& c : {Case{"zh", 1}, Case{"zh-Hant", 1}, Case{"zh_CN.UTF-8", 1}, Case{"en", 0},
                        Case{"fr_FR.UTF-8", 0}}) {
    SCOPED_TRACE(c.lang);
    // A new folder for each case keeps settings saved by one language from reaching the next.
    TempDir dir;
    json state = RunScript(dir, dir / "data", "", "lang", {"--lang", c.lang});
    ASSERT_FALSE(state.is_discarded());
    const json logo = FieldsOf(state, "Logo", "UILangeAdapter");
    ASSERT_TRUE(logo.is_object());
    EXPECT_EQ(logo["curFrame"], c.frame);
  }
}

}  // namespace
}  // namespace e2e
