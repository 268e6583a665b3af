#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "RunBinary.h"

namespace e2e {
namespace {

using nlohmann::json;

// The dumped object whose path ends in "/name" (or is "Scene:name"), or null.
json ObjectNamed(const json& state, const std::string& name) {
  // The first match in dump order wins, so a name used twice finds the earlier object. The result
  // is a copy and does not depend on the dump staying alive.
  for (const json& o : state["objects"]) {
    const std::string path = o.value("path", "");
    const std::size_t cut = path.find_last_of("/:");
    // A path such as "Game2:LevelCanvas/LevelFailedPanel" is cut to "LevelFailedPanel"; a path
    // with neither separator is compared whole.
    if (path.substr(cut == std::string::npos ? 0 : cut + 1) == name)
      return o;
  }
  // The null pointer converts to a JSON null, which callers detect with is_null or is_object.
  return nullptr;
}

// Being listed in the dump is what counts as shown; no visibility field is read.
bool Shown(const json& state, const std::string& name) {
  return !ObjectNamed(state, name).is_null();
}

// The whole text must match, arguments included, so "ads.ShowRewarded(1)" does not match a call
// with another number. Entries that are not strings are skipped, because get would throw on them.
bool Called(const json& state, const std::string& call) {
  for (const json& c : state["sdk"]) {
    if (c.is_string() && c.get<std::string>() == call)
      return true;
  }
  return false;
}

bool Loaded(const json& state, const std::string& scene) {
  const json& scenes = state["scenes"];
  return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

// The closing newline lets script lines be joined with +, one action per line.
std::string Click(int at, const std::string& object) {
  return "{\"at\": " + std::to_string(at) + ", \"do\": \"click\", \"object\": \"" + object +
         "\"}\n";
}

// The file is a full path, pasted into the JSON unescaped, so it must hold no quotes or
// backslashes. Read, in contrast, takes a name inside the TempDir.
std::string Dump(int at, const std::string& file) {
  return "{\"at\": " + std::to_string(at) + ", \"do\": \"dump\", \"file\": \"" + file + "\"}\n";
}

// Runs the program headless for `frames` over `script` and returns the final dump.
json RunGame(TempDir& dir, const std::string& script, int frames,
             const std::vector<std::string>& more = {}) {
  // The script, data directory and final dump have fixed names, so a second run in the same
  // TempDir would overwrite files and inherit saved data. Each run here gets a fresh one.
  WriteFile(dir / "script.jsonl", script);
  std::vector<std::string> args = {"--headless",         "--frames",     std::to_string(frames),
                                   "--data-dir",         dir / "data",   "--script",
                                   dir / "script.jsonl", "--dump-state", dir / "end.json"};
  args.insert(args.end(), more.begin(), more.end());
  const RunResult r = RunBossDash(args);
  // ASSERT_EQ cannot be used in a function that returns a value, so a failed run continues to the
  // parse; callers therefore check is_discarded before they index the result.
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return json::parse(ReadFile(dir / "end.json"), nullptr, false);
}

json Read(TempDir& dir, const std::string& file) {
  return json::parse(ReadFile(dir / file), nullptr, false);
}

// Extra arguments for runs that need a rewarded ad; without them no ad may be requested.
const std::vector<std::string> REWARDED = {"--rewarded-placement", "test-rewarded"};
// The simulated rewarded ad pays after 3 s of watching; its load takes 1 s.
constexpr int OPEN = 30;
// At 60 frames per second, a load started at frame 40 ends near frame 100, before the press at
// 120. Three seconds of watching then end near frame 300, which leaves 30 frames to spare before
// the close at 330.
constexpr int FIRST_PRESS = 40;    // starts the first load
constexpr int SECOND_PRESS = 120;  // the ad is loaded by now: it shows
constexpr int WATCHED = 330;       // more than 3 s later: the reward is earned

TEST(Rewards, CoinOfferWatchedToTheEndFliesCoinsToTheCounterAndCloses) {
  TempDir dir;
  const json end = RunGame(
      dir,
      Click(OPEN, "ButtonCoins") + Click(FIRST_PRESS, "ButtonWatchAd") +
          Dump(FIRST_PRESS + 10, dir / "loading.json") + Click(SECOND_PRESS, "ButtonWatchAd") +
          Dump(SECOND_PRESS + 30, dir / "showing.json") + Click(WATCHED, "ButtonCloseAd") +
          Dump(WATCHED + 40, dir / "coins.json"),
      720, REWARDED);
  ASSERT_FALSE(end.is_discarded());
  // Taken at frame 50, about 10 frames into a load of 60, so the indicator must still be up.
  const json loading = Read(dir, "loading.json");
  EXPECT_TRUE(Shown(loading, "CoinOfferPanel"));
  EXPECT_TRUE(Shown(loading, "AdLoading")) << "no ad is ready before the first load";
  EXPECT_TRUE(Called(loading, "ads.LoadRewarded(test-rewarded)"));

  const json showing = Read(dir, "showing.json");
  EXPECT_TRUE(Shown(showing, "HouseAd"));
  EXPECT_FALSE(Shown(showing, "AdLoading")) << "the loaded ad hid the indicator";
  EXPECT_FALSE(Shown(showing, "CoinFly"));

  const json coins = Read(dir, "coins.json");
  EXPECT_FALSE(Shown(coins, "HouseAd"));
  EXPECT_TRUE(Shown(coins, "CoinFly")) << "the reward's coins are on their way";
  EXPECT_TRUE(Shown(coins, "CoinOfferPanel"));

  // The run goes on for 350 frames after the coins dump, time enough for the coins to land and the
  // panel to close.
  EXPECT_FALSE(Shown(end, "CoinOfferPanel")) << "the offer closes after the coins arrived";
  EXPECT_FALSE(Shown(end, "CoinFly"));
  EXPECT_TRUE(Shown(end, "ButtonCoins"));
  EXPECT_TRUE(Called(end, "ads.Closed(rewarded, 1)"));
  EXPECT_EQ(end["game"]["isPause"], false) << "the coin offer never pauses";
}

TEST(Rewards, CoinOfferClosedBeforeTheRewardPaysNothingAndStaysOpen) {
  TempDir dir;
  // The ad is closed at frame 180, one second after it opened and well short of the three it needs
  // to pay.
  const json end =
      RunGame(dir,
              Click(OPEN, "ButtonCoins") + Click(FIRST_PRESS, "ButtonWatchAd") +
                  Click(SECOND_PRESS, "ButtonWatchAd") + Click(SECOND_PRESS + 60, "ButtonCloseAd"),
              600, REWARDED);
  ASSERT_FALSE(end.is_discarded());
  // Proves that an ad really opened; otherwise the checks below would also pass if the second
  // press had done nothing.
  EXPECT_TRUE(Called(end, "ads.ShowRewarded(1)"));
  // Flying coins could have come and gone by frame 600, so the open panel is the lasting sign: a
  // paid reward would have closed it.
  EXPECT_TRUE(Shown(end, "CoinOfferPanel"));
  EXPECT_FALSE(Shown(end, "CoinFly"));
}

TEST(Rewards, WithoutARewardedPlacementTheOfferNeverAsksForAnAd) {
  TempDir dir;
  const json end = RunGame(dir,
                           Click(OPEN, "ButtonCoins") + Click(FIRST_PRESS, "ButtonWatchAd") +
                               Click(SECOND_PRESS, "ButtonWatchAd"),
                           200);
  ASSERT_FALSE(end.is_discarded());
  // The common part of the load and show names is searched for, so either call fails the test.
  for (const json& c : end["sdk"])
    EXPECT_EQ(c.get<std::string>().find("Rewarded"), std::string::npos) << c;
  // With no ad coming, the indicator raised by a press is still up when the run ends.
  EXPECT_TRUE(Shown(end, "AdLoading"));
}

// Takes frames 10 and 20, so steps that follow it start at OPEN or later.
const std::string TO_EXTRAS = Click(10, "ButtonSettings") + Click(20, "ButtonExtras");

// In the gallery no level is behind the level-end screen: after the coins the reward closes the
// screen, as "No thanks" does, and no mini-game starts from the gallery.
TEST(Rewards, GalleryLevelEndRewardFliesCoinsThenClosesTheScreen) {
  TempDir dir;
  const json end =
      RunGame(dir,
              TO_EXTRAS + Click(OPEN, "CardLevelComplete") + Dump(OPEN + 5, dir / "open.json") +
                  Click(FIRST_PRESS, "ButtonReward") + Click(SECOND_PRESS, "ButtonReward") +
                  Click(WATCHED, "ButtonCloseAd") + Dump(WATCHED + 40, dir / "coins.json"),
              700, REWARDED);
  ASSERT_FALSE(end.is_discarded());
  const json open = Read(dir, "open.json");
  EXPECT_TRUE(Loaded(open, "Extras"));
  EXPECT_TRUE(Shown(open, "LevelEndPanel"));
  EXPECT_TRUE(Shown(open, "LevelCompleteTitle"));
  EXPECT_TRUE(Shown(open, "ButtonReward"));

  const json coins = Read(dir, "coins.json");
  EXPECT_TRUE(Shown(coins, "CoinFly"));
  const json bar = ObjectNamed(coins, "MultiplierBar");
  ASSERT_TRUE(bar.is_object());
  EXPECT_EQ(bar["fields"]["Rewarder"]["isPause"], true) << "the reward button froze the arrow";

  EXPECT_TRUE(Loaded(end, "Extras")) << "after the coins the gallery stays";
  EXPECT_FALSE(Loaded(end, "Game0"));
  EXPECT_FALSE(Shown(end, "LevelEndPanel"));
  EXPECT_TRUE(Shown(end, "CardLevelComplete"));
}

TEST(Rewards, GalleryCardsOpenTheirScreensAndTheBackButtonLeadsToTheTitle) {
  TempDir dir;
  // Steps are 10 frames apart and each dump falls 5 frames after a card is pressed, while its
  // screen is still open: the time offer is dumped at 35 and closed at 40, the failed screen is
  // dumped at 55 and closed at 60.
  const json end =
      RunGame(dir,
              TO_EXTRAS + Click(OPEN, "CardTimeOffer") + Dump(OPEN + 5, dir / "time.json") +
                  Click(OPEN + 10, "ButtonCloseTimeOffer") + Click(OPEN + 20, "CardLevelFailed") +
                  Dump(OPEN + 25, dir / "failed.json") + Click(OPEN + 30, "ButtonNoThanks") +
                  Click(OPEN + 40, "ButtonExtrasBack"),
              OPEN + 60);
  ASSERT_FALSE(end.is_discarded());
  const json time = Read(dir, "time.json");
  EXPECT_TRUE(Shown(time, "TimeOfferPanel"));
  EXPECT_EQ(time["game"]["isPause"], true) << "the time offer pauses while open";
  const json failed = Read(dir, "failed.json");
  // This dump also tests the earlier close, because the failed screen does not pause the game
  // itself.
  EXPECT_EQ(failed["game"]["isPause"], false) << "closing the time offer resumed";
  EXPECT_TRUE(Shown(failed, "LevelFailedTitle"));
  EXPECT_FALSE(Shown(failed, "LevelCompleteTitle"));
  EXPECT_TRUE(Loaded(end, "UI"));
  EXPECT_FALSE(Loaded(end, "Extras"));
}

TEST(Rewards, EscapeClosesTheOpenOfferThenLeavesTheToyBoxThenTheGallery) {
  const auto esc = [](int at) {
    return "{\"at\": " + std::to_string(at) + ", \"do\": \"key\", \"key\": \"escape\"}\n";
  };
  TempDir dir;
  // Each Escape must undo one layer: frame 40 closes the offer, 60 leaves the toy box and 70
  // leaves the gallery. The dumps at 45 and 65 catch the states in between.
  const json end =
      RunGame(dir,
              TO_EXTRAS + Click(OPEN, "CardTimeOffer") + esc(OPEN + 10) +
                  Dump(OPEN + 15, dir / "offer.json") + Click(OPEN + 20, "CardToyBox") +
                  esc(OPEN + 30) + Dump(OPEN + 35, dir / "toys.json") + esc(OPEN + 40),
              OPEN + 60);
  ASSERT_FALSE(end.is_discarded());
  const json offer = Read(dir, "offer.json");
  EXPECT_FALSE(Shown(offer, "TimeOfferPanel"));
  EXPECT_EQ(offer["game"]["isPause"], false);
  // The gallery must survive the first Escape; one press may not close the offer and leave the
  // scene together.
  EXPECT_TRUE(Loaded(offer, "Extras"));
  const json toys = Read(dir, "toys.json");
  EXPECT_FALSE(Shown(toys, "ToyBox"));
  EXPECT_TRUE(Shown(toys, "CardToyBox"));
  EXPECT_TRUE(Loaded(end, "UI"));
  EXPECT_FALSE(Loaded(end, "Extras"));
}

TEST(Rewards, ToyBoxCrateDraggedOntoTheTruckIsCountedOnIt) {
  // Crate0 rests on the floor at world (-7, -2.9): screen (136, 151) with y up at 72 pixels per
  // unit. The truck's load bed lies under world x = 3.2.
  TempDir dir;
  const json end =
      RunGame(dir,
              TO_EXTRAS + Click(OPEN, "CardToyBox") + Dump(OPEN + 30, dir / "box.json") +
                  "{\"at\": 90, \"do\": \"press\", \"x\": 136, \"y\": 151}\n"
                  "{\"at\": 95, \"do\": \"move\", \"x\": 500, \"y\": 300}\n"
                  "{\"at\": 100, \"do\": \"move\", \"x\": 870, \"y\": 360}\n"
                  "{\"at\": 400, \"do\": \"release\", \"x\": 870, \"y\": 360}\n",
              600);
  ASSERT_FALSE(end.is_discarded());
  const json box = Read(dir, "box.json");
  const json before = ObjectNamed(box, "ToyBox");
  ASSERT_TRUE(before.is_object());
  EXPECT_EQ(before["fields"]["ToyBox"]["onCar"], 0);
  EXPECT_EQ(before["fields"]["ToyBox"]["crates"], 3);

  const json toyBox = ObjectNamed(end, "ToyBox");
  ASSERT_TRUE(toyBox.is_object());
  EXPECT_EQ(toyBox["fields"]["ToyBox"]["onCar"], 1);
  const json crate = ObjectNamed(end, "Crate0");
  ASSERT_TRUE(crate.is_object());
  EXPECT_EQ(crate["fields"]["ToyCrate"]["isOnCar"], true);
  EXPECT_NEAR(crate["position"][0].get<double>(), 3.2, 1.6) << "it lies on the load bed";
  EXPECT_EQ(ObjectNamed(end, "Crate1")["fields"]["ToyCrate"]["isOnCar"], false);
  const json sign = ObjectNamed(end, "ToyBoxSign");
  ASSERT_TRUE(sign.is_object());
  EXPECT_EQ(sign["fields"]["SpriteLangeAdapter"]["curFrame"], 0) << "the English sign";
}

TEST(Rewards, WorldSignsFollowTheLanguage) {
  struct Case {
    const char* sign;
    std::string script;  // from the title to the scene the sign hangs in
    int frames;
  };
  const Case cases[] = {
      {"ToyBoxSign", TO_EXTRAS + Click(OPEN, "CardToyBox"), OPEN + 10},
      // The gym's card sits under the right arrow until the list scrolls.
      {"GymSign", Click(10, "ArrowRight") + Click(50, "ButtonGame3"), 90},
  };
  for (const Case& c : cases) {
    // Each language has its own frame of the same sprite: 0 for English, 1 for Chinese.
    for (auto [lang, frame] : std::vector<std::pair<std::string, int>>{{"en", 0}, {"zh", 1}}) {
      SCOPED_TRACE(std::string(c.sign) + " " + lang);
      TempDir dir;
      const json end = RunGame(dir, c.script, c.frames, {"--lang", lang});
      ASSERT_FALSE(end.is_discarded());
      const json sign = ObjectNamed(end, c.sign);
      ASSERT_TRUE(sign.is_object());
      EXPECT_EQ(sign["fields"]["SpriteLangeAdapter"]["curFrame"], frame);
      // The frame number stands for the language here, so an animation running through the frames
      // would show the wrong text.
      EXPECT_EQ(sign["fields"]["SpriteLangeAdapter"]["isPaused"], true) << "a still picture";
    }
  }
}

TEST(Rewards, TheSimulatedSafeAreaMovesTheEdgeButtonsInFromTheNotch) {
  struct Case {
    const char* safeArea;
    double dx;  // how far the coin counter moves right
    double dy;  // and up
  };
  TempDir plainDir;
  // An empty script and no safe area give the reference position that each case is measured
  // against.
  const json plain = RunGame(plainDir, "", 20);
  ASSERT_FALSE(plain.is_discarded());
  // If the button is missing, indexing the temporary null yields another null rather than
  // throwing, and the assertion below reports it.
  const json at = ObjectNamed(plain, "ButtonCoins")["position"];
  ASSERT_TRUE(at.is_array());
  // The first number insets the left edge and the second the top. With y pointing up, a top inset
  // of 30 moves the counter by -30. In portrait the 88 has no effect on it, while the 30 still
  // does.
  for (const Case& c :
       {Case{"88,0,44,21", 88.0, 0.0}, Case{"88,30,44,21,landscape-right", 88.0, -30.0},
        Case{"88,30,44,21,portrait", 0.0, -30.0}}) {
    SCOPED_TRACE(c.safeArea);
    TempDir dir;
    const json moved = RunGame(dir, "", 20, {"--safe-area", c.safeArea});
    ASSERT_FALSE(moved.is_discarded());
    const json p = ObjectNamed(moved, "ButtonCoins")["position"];
    ASSERT_TRUE(p.is_array());
    // Interface positions are in canvas units, which are the pixels of a 1280 x 720 window.
    EXPECT_NEAR(p[0].get<double>() - at[0].get<double>(), c.dx, 0.5);
    EXPECT_NEAR(p[1].get<double>() - at[1].get<double>(), c.dy, 0.5);
  }
  // Three numbers are too few for a safe area. This calls RunBossDash directly because RunGame
  // expects exit code 0.
  const RunResult bad = RunBossDash({"--headless", "--frames", "1", "--safe-area", "1,2,3"});
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
}

}  // namespace
}  // namespace e2e
