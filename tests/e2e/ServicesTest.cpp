// The desktop simulators of the phone services as a player meets them: the consent dialog on a
// first launch in a region that needs it, the review dialog at the first failure, and at a later
// failure a house ad that closes and gives the game back its sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "RunBinary.h"
#include "engine/io/SettingsStore.h"

namespace e2e {
namespace {

using nlohmann::json;

bool HasActive(const json& state, const std::string& name) {
  for (const auto& o : state["objects"]) {
    const std::string path = o["path"];
    if (path.size() >= name.size() + 1 &&
        path.compare(path.size() - name.size(), name.size(), name) == 0 &&
        (path[path.size() - name.size() - 1] == '/' ||
         path[path.size() - name.size() - 1] == ':')) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> SdkCalls(const json& state) {
  std::vector<std::string> calls;
  for (const auto& c : state["sdk"])
    calls.push_back(c.get<std::string>());
  return calls;
}

long Count(const std::vector<std::string>& calls, const std::string& fragment) {
  return std::count_if(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find(fragment) != std::string::npos; });
}

std::string Dump(const TempDir& dir, const std::string& name) {
  return dir / (name + ".json");
}

TEST(Services, FirstLaunchInAConsentRegionShowsTheConsentDialog) {
  TempDir dir;
  std::filesystem::create_directories(dir / "data");
  {
    engine::SettingsStore store(std::filesystem::path(dir / "data") / "settings.db");
    EXPECT_TRUE(store.SetInt("DesktopConsent_regionNeedsConsent", 1));
  }
  WriteFile(dir / "run.jsonl",
            "{\"at\": 40, \"do\": \"dump\", \"file\": \"" + Dump(dir, "shown") +
                "\"}\n"
                "{\"at\": 41, \"do\": \"click\", \"object\": \"ButtonCloseDialog\"}\n"
                "{\"at\": 50, \"do\": \"quit\"}\n");
  RunResult r = RunBossDash({"--headless", "--data-dir", dir / "data", "--script",
                             dir / "run.jsonl", "--dump-state", Dump(dir, "end")});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  json shown = json::parse(ReadFile(Dump(dir, "shown")));
  EXPECT_TRUE(HasActive(shown, "ButtonCloseDialog")) << "no consent dialog on the first launch";
  json end = json::parse(ReadFile(Dump(dir, "end")));
  EXPECT_FALSE(HasActive(end, "ButtonCloseDialog")) << "the dialog did not close";
  // The advertising SDK starts whatever the answer.
  EXPECT_GE(Count(SdkCalls(end), "ads.Initialize"), 1) << r.output;
}

TEST(Services, FirstFailureAsksForAReviewAndALaterOneShowsAHouseAdThatGivesTheSoundBack) {
  TempDir dir;
  // Basketball fails by itself: nobody bats the balls away. The first failed screen comes at about
  // frame 700; the dialog is closed and the level replayed late enough for the second failure to
  // fall more than 25 s after the ad service started.
  WriteFile(dir / "run.jsonl",
            "{\"at\": 30, \"do\": \"click\", \"object\": \"ButtonGame2\"}\n"
            "{\"at\": 60, \"do\": \"tap\", \"x\": 640, \"y\": 360}\n"
            "{\"at\": 900, \"do\": \"dump\", \"file\": \"" +
                Dump(dir, "review") +
                "\"}\n"
                "{\"at\": 901, \"do\": \"click\", \"object\": \"ButtonCloseDialog\"}\n"
                "{\"at\": 930, \"do\": \"click\", \"object\": \"ButtonReplay\"}\n"
                "{\"at\": 990, \"do\": \"tap\", \"x\": 640, \"y\": 360}\n"
                "{\"at\": 1800, \"do\": \"dump\", \"file\": \"" +
                Dump(dir, "ad") +
                "\"}\n"
                "{\"at\": 1801, \"do\": \"click\", \"object\": \"ButtonCloseAd\"}\n"
                "{\"at\": 1830, \"do\": \"quit\"}\n");
  RunResult r = RunBossDash({"--headless", "--device", "android", "--data-dir", dir / "data",
                             "--script", dir / "run.jsonl", "--dump-state", Dump(dir, "end")});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  json review = json::parse(ReadFile(Dump(dir, "review")));
  EXPECT_TRUE(HasActive(review, "LevelFailedPanel"));
  EXPECT_TRUE(HasActive(review, "ButtonSubmitReview")) << "no review dialog at the first failure";
  // The SDK log names a shown ad by its format: "ads.Show(interstitial, <id>)".
  EXPECT_EQ(Count(SdkCalls(review), "ads.Show(interstitial"), 0) << "an ad at the first failure";
  EXPECT_EQ(review["settings"]["rate"], 2);

  json ad = json::parse(ReadFile(Dump(dir, "ad")));
  EXPECT_TRUE(HasActive(ad, "ButtonCloseAd")) << "no house ad at the second failure";
  EXPECT_EQ(Count(SdkCalls(ad), "ads.Show(interstitial"), 1) << r.output;
  EXPECT_GE(Count(SdkCalls(ad), "SetListenerVolume(0)"), 1) << "the ad did not silence the game";
  EXPECT_EQ(ad["settings"]["rate"], 3);

  json end = json::parse(ReadFile(Dump(dir, "end")));
  EXPECT_FALSE(HasActive(end, "ButtonCloseAd"));
  std::vector<std::string> calls = SdkCalls(end);
  auto lastVolume = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& c) {
    return c.find("SetListenerVolume") != std::string::npos;
  });
  ASSERT_NE(lastVolume, calls.rend());
  EXPECT_NE(lastVolume->find("SetListenerVolume(1)"), std::string::npos)
      << "the sound did not come back: " << *lastVolume;
}

}  // namespace
}  // namespace e2e
