// What the desktop simulators' screens say and show: every screen in the device language (Chinese
// for the "zh" codes, English otherwise), the leaderboard's scores with their units and ranks, the
// review stars filling up to the one chosen, and house ads for the studio's other games of the
// demo catalogue, picked by the run's seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/Resources.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/desktop/DesktopAdvertising.h"
#include "engine/sdk/desktop/DesktopAppUpdate.h"
#include "engine/sdk/desktop/DesktopConsent.h"
#include "engine/sdk/desktop/DesktopGameServices.h"
#include "engine/sdk/desktop/DesktopIosNative.h"
#include "engine/sdk/desktop/DesktopOverlay.h"
#include "engine/sdk/desktop/DesktopReview.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using engine::OverlayLanguage;

const engine::ProductIdentity PRODUCT{{"Test Game", "测试游戏"}, "com.example.testgame"};
// The demo catalogue's entry for the game that ships it, which its house ads leave out.
constexpr std::string_view DEMO_OWN_ID = "com.example.bossdash";

// Public, so the table of screens below can open them through the fixture.
class DesktopScreensTest : public ::testing::Test {
 public:
  // The random folder name keeps test processes that run at the same time from sharing a settings
  // file. The folder must exist before Build, which opens the settings store inside it.
  DesktopScreensTest() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("bossdash-screens-" + std::to_string(rd()));
    fs::create_directories(dir);
    Build("en");
  }
  // The engine goes first because its settings store works on a file in the folder that is removed
  // next.
  ~DesktopScreensTest() override {
    engine_.reset();
    fs::remove_all(dir);
  }
  // A fresh engine on a device with this language, over the same data folder.
  void Build(const std::string& language) {
    // The old engine is destroyed before the new one is constructed, so two never exist side by
    // side. Any reference taken from E() or from one of its services is dead after this call,
    // while values in settings.db carry over to the new engine.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->Provide(std::make_unique<engine::SettingsStore>(dir / "settings.db"));
    engine_->Provide(std::make_unique<engine::Device>()).SetLanguage(language);
  }
  engine::Engine& E() { return *engine_; }
  // Advances the engine in steps of 0.1 seconds without waiting in real time. A span between steps
  // rounds up: 0.2 makes two steps, 0.25 would make three.
  void Seconds(double seconds) {
    for (double t = 0; t < seconds; t += 0.1)
      E().Step(0.1);
  }
  // The text an active object of this name shows, directly or on its label.
  std::optional<std::string> TextOf(const std::string& name) {
    // Only active objects are found, so a closed screen gives nullopt. An object that exists but
    // shows no text gives nullopt too, which means that the result alone does not tell the two
    // apart.
    engine::SceneObject* object = E().Scenes().FindActiveObject(name);
    if (!object)
      return std::nullopt;
    // The object's own text wins; the child named "Label" is tried only when there is none, as
    // with buttons.
    if (auto* text = object->GetComponent<engine::Text>())
      return text->text;
    engine::SceneObject* label = object->FindDescendant("Label");
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    return text ? std::optional(text->text) : std::nullopt;
  }
  // Runs the button's handlers directly, without pointer input, so neither layout nor hit testing
  // is covered here. The named object must have a Button. A failed assertion leaves only this
  // helper, and the calling test goes on.
  void Click(const std::string& name) {
    engine::SceneObject* object = E().Scenes().FindActiveObject(name);
    ASSERT_NE(object, nullptr) << name;
    object->GetComponent<engine::Button>()->onClick.Invoke();
  }
  // Loads an ad and steps 0.2 seconds past the simulated delay, so the callback has run by the
  // time the result is returned. The callback writes to a local variable, so the answer has to
  // arrive within these steps. The result stays null if no ad was handed over, and callers check
  // for that.
  std::shared_ptr<engine::FullScreenAd> LoadInterstitial(engine::DesktopAdvertising& ads) {
    std::shared_ptr<engine::FullScreenAd> ad;
    ads.LoadInterstitial("placement", {}, [&ad](auto loaded, auto) { ad = loaded; });
    Seconds(engine::DesktopAdvertising::LOAD_DELAY_SECONDS + 0.2);
    return ad;
  }

  fs::path dir;
  std::unique_ptr<engine::Engine> engine_;
};

TEST(DesktopOverlayLanguage, ChineseForEveryCodeStartingWithZhInAnyCase) {
  struct Case {
    const char* code;
    OverlayLanguage expected;
  };
  // The English cases probe the edges of the prefix test: "z" is too short, "hz" has the right
  // letters in the wrong order, and an empty code has nothing to compare.
  for (const Case& c :
       {Case{"zh", OverlayLanguage::Chinese}, Case{"ZH", OverlayLanguage::Chinese},
        Case{"zh-Hans", OverlayLanguage::Chinese}, Case{"Zh-TW", OverlayLanguage::Chinese},
        Case{"zh_CN.UTF-8", OverlayLanguage::Chinese}, Case{"en", OverlayLanguage::English},
        Case{"en_US.UTF-8", OverlayLanguage::English}, Case{"fr-FR", OverlayLanguage::English},
        Case{"z", OverlayLanguage::English}, Case{"hz", OverlayLanguage::English},
        Case{"C", OverlayLanguage::English}, Case{"", OverlayLanguage::English}}) {
    EXPECT_EQ(engine::DesktopOverlay::LanguageForCode(c.code), c.expected) << "'" << c.code << "'";
  }
}

TEST(DesktopOverlayLanguage, EnglishWithoutADeviceProfile) {
  // A bare engine, unlike the fixture's, has no Device to ask for a language.
  engine::Engine engine;
  EXPECT_EQ(engine::DesktopOverlay::LanguageOf(engine), OverlayLanguage::English);
}

TEST_F(DesktopScreensTest, EveryScreenSpeaksTheDeviceLanguage) {
  // Each screen: how to open it, and a text on it with its words in both languages.
  struct Screen {
    const char* name;
    std::function<void(DesktopScreensTest&)> open;
    const char* object;
    const char* english;
    const char* chinese;
  };
  const std::vector<Screen> screens = {
      {"consent form",
       [](DesktopScreensTest& t) {
         EXPECT_TRUE(
             t.E().Find<engine::SettingsStore>()->SetInt(engine::DesktopConsent::REGION_KEY, 1));
         auto& consent = t.E().AddAs<engine::ConsentService>(
             std::make_unique<engine::DesktopConsent>(t.E(), PRODUCT));
         consent.RequestConsentInfoUpdate({}, [](auto) {});
         t.Seconds(0.5);
         consent.LoadAndShowConsentFormIfRequired([](auto) {});
       },
       "ButtonDoNotConsent", "Do not consent", "不同意"},
      {"privacy options",
       [](DesktopScreensTest& t) {
         t.E()
             .AddAs<engine::ConsentService>(
                 std::make_unique<engine::DesktopConsent>(t.E(), PRODUCT))
             .ShowPrivacyOptionsForm([](auto) {});
       },
       "Title", "Privacy options", "隐私选项"},
      {"leaderboard",
       [](DesktopScreensTest& t) {
         t.E()
             .AddAs<engine::GameServices>(std::make_unique<engine::DesktopGameServices>(
                 t.E(), std::vector<engine::DesktopGameServices::Row>{{"Spy On", "score0",
                                                                       "跟踪老板", "m"}}))
             .ShowLeaderboards();
       },
       "LeaderboardRow0", "Spy On", "跟踪老板"},
      {"review",
       [](DesktopScreensTest& t) {
         auto& review = t.E().AddAs<engine::ReviewService>(
             std::make_unique<engine::DesktopReview>(t.E(), PRODUCT));
         auto request = review.RequestReviewFlow();
         t.Seconds(0.5);
         review.LaunchReviewFlow(request->info);
       },
       "ButtonCloseDialog", "Not now", "以后再说"},
      {"update",
       [](DesktopScreensTest& t) {
         engine::AppUpdateInfo info;
         info.availability = engine::UpdateAvailability::UpdateAvailable;
         t.E()
             .AddAs<engine::AppUpdateService>(
                 std::make_unique<engine::DesktopAppUpdate>(t.E(), PRODUCT))
             .StartUpdate(info, {});
       },
       "ButtonUpdate", "Update", "更新"},
      {"tracking",
       [](DesktopScreensTest& t) {
         t.E()
             .AddAs<engine::IosNative>(std::make_unique<engine::DesktopIosNative>(t.E(), PRODUCT))
             .RequestTrackingAuthorization("Reply", "OnAnswer");
       },
       "ButtonCloseDialog", "Ask App Not to Track", "要求 App 不跟踪"},
      {"house ad",
       [](DesktopScreensTest& t) {
         auto& ads =
             t.E().AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(t.E()));
         auto ad = t.LoadInterstitial(ads);
         ASSERT_NE(ad, nullptr);
         ads.Show(*ad);
       },
       "ButtonCloseAd", "Close", "关闭"},
      {"banner",
       [](DesktopScreensTest& t) {
         auto& ads =
             t.E().AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(t.E()));
         auto banner = ads.CreateBanner("banner", {320, 50}, engine::AdPosition::Bottom);
         ads.LoadBanner(*banner, {});
         ads.ShowBanner(*banner);
         t.Seconds(engine::DesktopAdvertising::LOAD_DELAY_SECONDS + 0.2);
       },
       "Tag", "Ad", "广告"},
  };
  struct Language {
    const char* code;
    bool chinese;
  };
  for (const Language& language :
       {Language{"en", false}, Language{"zh", true}, Language{"zh-Hans", true},
        Language{"ZH_cn.UTF-8", true}, Language{"fr_FR.UTF-8", false}, Language{"", false}}) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(std::string(screen.name) + " on a device in '" + language.code + "'");
      Build(language.code);
      screen.open(*this);
      Seconds(0.2);
      EXPECT_EQ(TextOf(screen.object), language.chinese ? screen.chinese : screen.english);
    }
  }
}

TEST_F(DesktopScreensTest, LeaderboardShowsUnitsOnDistanceGamesAndARankOnlyWhereScored) {
  auto& store = *E().Find<engine::SettingsStore>();
  EXPECT_TRUE(store.SetInt("score0", 128));
  EXPECT_TRUE(store.SetInt("score1", 0));
  EXPECT_TRUE(store.SetInt("score2", 7));
  auto& services = E().AddAs<engine::GameServices>(std::make_unique<engine::DesktopGameServices>(
      E(), std::vector<engine::DesktopGameServices::Row>{{"Spy On", "score0", "跟踪老板", "m"},
                                                         {"Escape", "score1", "逃离老板", "m"},
                                                         {"Hit Basketball", "score2", "", ""},
                                                         {"Muscle Training", "score3", "", ""}}));
  services.ShowLeaderboards();
  struct Row {
    const char* name;
    const char* score;
    const char* rank;
  };
  for (const Row& row : {Row{"LeaderboardRow0", "128 m", "Rank #1  ·  You"},
                         Row{"LeaderboardRow1", "-", "No score yet - play to get on the board"},
                         Row{"LeaderboardRow2", "7", "Rank #1  ·  You"},
                         Row{"LeaderboardRow3", "-", "No score yet - play to get on the board"}}) {
    EXPECT_EQ(TextOf(std::string(row.name) + "Score"), row.score) << row.name;
    EXPECT_EQ(TextOf(std::string(row.name) + "Rank"), row.rank) << row.name;
  }
  Click("ButtonCloseDialog");
  Seconds(0.2);
  EXPECT_EQ(TextOf("LeaderboardRow0"), std::nullopt);

  // A Chinese device falls back to the English title where no Chinese one was given.
  Build("zh-Hans");
  E()
      .AddAs<engine::GameServices>(std::make_unique<engine::DesktopGameServices>(
          E(), std::vector<engine::DesktopGameServices::Row>{{"Spy On", "score0", "跟踪老板", "m"},
                                                             {"Hit Basketball", "score2", "", ""}}))
      .ShowLeaderboards();
  EXPECT_EQ(TextOf("LeaderboardRow0"), "跟踪老板");
  EXPECT_EQ(TextOf("LeaderboardRow0Rank"), "第 1 名  ·  你");
  EXPECT_EQ(TextOf("LeaderboardRow1"), "Hit Basketball");
}

// The plain computer's own view of its best scores: the leaderboards' rows without ranks, and the
// game is not sent to the background (no app-open ad on closing it, the level stays as it was).
TEST_F(DesktopScreensTest, BestScoresListTheLocalBestsWithoutRanksAndKeepTheGameInFront) {
  auto& store = *E().Find<engine::SettingsStore>();
  EXPECT_TRUE(store.SetInt("score0", 128));
  auto& services = E().AddAs<engine::GameServices>(std::make_unique<engine::DesktopGameServices>(
      E(), std::vector<engine::DesktopGameServices::Row>{{"Spy On", "score0", "跟踪老板", "m"},
                                                         {"Escape", "score1", "逃离老板", "m"}}));
  services.ShowBestScores();
  Seconds(0.2);
  EXPECT_FALSE(E().IsSuspended());
  EXPECT_EQ(TextOf("Title"), "Best scores");
  EXPECT_EQ(TextOf("LeaderboardRow0Score"), "128 m");
  EXPECT_EQ(TextOf("LeaderboardRow0Rank"), "Your best on this computer");
  EXPECT_EQ(TextOf("LeaderboardRow1Score"), "-");
  EXPECT_EQ(TextOf("LeaderboardRow1Rank"), "Not played yet");
  Click("ButtonCloseDialog");
  Seconds(0.2);
  EXPECT_EQ(TextOf("Title"), std::nullopt);
  EXPECT_FALSE(E().IsSuspended());

  // The leaderboards still take the display as the phone's do, and give it back on closing.
  services.ShowLeaderboards();
  EXPECT_TRUE(E().IsSuspended());
  EXPECT_EQ(TextOf("Title"), "Leaderboards");
  Click("ButtonCloseDialog");
  Seconds(0.2);
  EXPECT_FALSE(E().IsSuspended());
}

TEST_F(DesktopScreensTest, ReviewStarsFillUpToTheOneChosenAndTheChoiceIsSubmitted) {
  auto& review =
      E().AddAs<engine::ReviewService>(std::make_unique<engine::DesktopReview>(E(), PRODUCT));
  auto request = review.RequestReviewFlow();
  Seconds(0.5);
  // The returned flow is kept to check at the end that submitting the review completes it.
  auto flow = review.LaunchReviewFlow(request->info);
  Seconds(0.2);
  // Joins the star glyphs from left to right into one string. A missing star or glyph adds "?", so
  // the failure message shows which position is wrong.
  const auto stars = [&] {
    std::string shown;
    for (int i = 1; i <= engine::DesktopReview::STAR_COUNT; ++i) {
      engine::SceneObject* star = E().Scenes().FindActiveObject("ButtonStar" + std::to_string(i));
      engine::SceneObject* glyph = star ? star->FindDescendant("Glyph") : nullptr;
      shown += glyph ? glyph->GetComponent<engine::Text>()->text : "?";
    }
    return shown;
  };
  // Before the first choice no star is filled.
  EXPECT_EQ(stars(), "☆☆☆☆☆");
  struct Case {
    int chosen;
    const char* shown;
    const char* verdict;
  };
  // The choices go up and down: from 5 to 1 the stars must empty again, not only fill. The last
  // choice, 4, is the one the stored value is compared with below, so a changed order needs a
  // changed number there.
  for (const Case& c : {Case{3, "★★★☆☆", "It's OK"}, Case{5, "★★★★★", "I love it!"},
                        Case{1, "★☆☆☆☆", "Not for me"}, Case{4, "★★★★☆", "I like it"}}) {
    Click("ButtonStar" + std::to_string(c.chosen));
    // No step runs between the click and this check, so the click itself must redraw the stars and
    // the verdict.
    EXPECT_EQ(stars(), c.shown) << c.chosen;
    EXPECT_EQ(TextOf("Stars"), c.verdict) << c.chosen;
  }
  Click("ButtonSubmitReview");
  Seconds(0.2);
  // The fallback is 0, so a 4 can only come from a stored choice.
  EXPECT_EQ(E().Find<engine::SettingsStore>()->GetInt(engine::DesktopReview::STARS_KEY, 0), 4);
  EXPECT_TRUE(flow->IsDone());
  EXPECT_EQ(E().Scenes().FindActiveObject("ButtonStar1"), nullptr);
}

TEST_F(DesktopScreensTest, HouseAdShowsAnotherGameOfTheCatalogueChosenByTheSeed) {
  const engine::Resources assets{fs::path(BOSSDASH_ASSETS_DIR)};
  const std::optional<std::string> catalogueText =
      assets.LoadText("catalogue/app/jsons/android.json");
  ASSERT_TRUE(catalogueText) << "the demo catalogue is missing from " << BOSSDASH_ASSETS_DIR;
  // The catalogue's names by icon path, without this game's own entry; the program hands these
  // games to the simulator.
  std::map<std::string, std::string> others;
  std::vector<engine::DesktopAdvertising::HouseAdGame> games;
  const nlohmann::json catalogue = nlohmann::json::parse(*catalogueText);
  for (const auto& entry : catalogue.at("moreGamesList")) {
    if (entry.at("id").get<std::string>() != DEMO_OWN_ID) {
      const std::string icon = "catalogue/app/" + entry.at("imgURL").get<std::string>();
      others[icon] = entry.at("name");
      games.push_back({entry.at("id"), icon, {entry.at("name"), ""}, {"", ""}});
    }
  }
  ASSERT_FALSE(others.empty());

  // The icon path and the name the house ad shows on the first ad of a run with this seed.
  const auto shownWithSeed = [&](std::uint64_t seed) -> std::pair<std::string, std::string> {
    Build("en");
    E().Provide(std::make_unique<engine::Resources>(BOSSDASH_ASSETS_DIR));
    E().GetRandom().Seed(seed);
    auto& ads =
        E().AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(E(), games));
    auto ad = LoadInterstitial(ads);
    if (!ad)
      return {};
    ads.Show(*ad);
    engine::SceneObject* icon = E().Scenes().FindActiveObject("Icon");
    auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
    if (!image || !image->sprite || !image->sprite->GetTexture())
      return {};
    return {image->sprite->GetTexture()->name, TextOf("GameName").value_or("")};
  };

  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto [iconPath, name] = shownWithSeed(seed);
    ASSERT_TRUE(others.contains(iconPath)) << "icon '" << iconPath << "'";
    EXPECT_EQ(name, others[iconPath]) << "the name does not match the catalogue's for the icon";
    EXPECT_EQ(shownWithSeed(seed), std::make_pair(iconPath, name)) << "the same seed changed it";
    seen.insert(iconPath);
  }
  EXPECT_GT(seen.size(), 1u) << "every seed showed the same game";
}

TEST_F(DesktopScreensTest, InstallOnTheHouseAdOnlyLogsAndKeepsTheAdOpen) {
  // With a single game in the list the ad's content is known whatever the seed.
  auto& ads = E().AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(
      E(), std::vector<engine::DesktopAdvertising::HouseAdGame>{
               {"com.example.othergame", "", {"Other Game", ""}, {"", ""}}}));
  auto ad = LoadInterstitial(ads);
  ASSERT_NE(ad, nullptr);
  ads.Show(*ad);
  Seconds(0.2);
  Click("ButtonInstall");
  Seconds(0.2);
  EXPECT_EQ(ads.Showing(), ad.get()) << "installing closed the ad";
  const auto lines = engine::Log::Recent();
  // Both parts must stand in the same line: the message, and the start of the advertised game's
  // id.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
    return line.text.find("would open here") != std::string::npos &&
           line.text.find("com.example.") != std::string::npos;
  })) << "no log line for the install";
  Click("ButtonCloseAd");
  Seconds(0.2);
  EXPECT_EQ(ads.Showing(), nullptr);
  // Once the ad is closed the engine must not be left suspended.
  EXPECT_FALSE(E().IsSuspended());
}

TEST_F(DesktopScreensTest, ScreensNameTheProgramTheyAreHandedInTheDeviceLanguage) {
  // Each screen that names the program, how to open it with `product`, and the label naming it.
  struct Screen {
    const char* name;
    std::function<void(DesktopScreensTest&, const engine::ProductIdentity&)> open;
    const char* object;
  };
  const Screen screens[] = {
      {"consent form",
       [](DesktopScreensTest& t, const engine::ProductIdentity& product) {
         EXPECT_TRUE(
             t.E().Find<engine::SettingsStore>()->SetInt(engine::DesktopConsent::REGION_KEY, 1));
         auto& consent = t.E().AddAs<engine::ConsentService>(
             std::make_unique<engine::DesktopConsent>(t.E(), product));
         consent.RequestConsentInfoUpdate({}, [](auto) {});
         t.Seconds(0.5);
         consent.LoadAndShowConsentFormIfRequired([](auto) {});
       },
       "Body"},
      {"review",
       [](DesktopScreensTest& t, const engine::ProductIdentity& product) {
         t.E().Find<engine::Device>()->SetPlatform(engine::Platform::Android);
         auto& review = t.E().AddAs<engine::ReviewService>(
             std::make_unique<engine::DesktopReview>(t.E(), product));
         auto request = review.RequestReviewFlow();
         t.Seconds(0.5);
         review.LaunchReviewFlow(request->info);
       },
       "Title"},
      {"update",
       [](DesktopScreensTest& t, const engine::ProductIdentity& product) {
         engine::AppUpdateInfo info;
         info.availability = engine::UpdateAvailability::UpdateAvailable;
         t.E()
             .AddAs<engine::AppUpdateService>(
                 std::make_unique<engine::DesktopAppUpdate>(t.E(), product))
             .StartUpdate(info, {});
       },
       "Body"},
      {"tracking",
       [](DesktopScreensTest& t, const engine::ProductIdentity& product) {
         t.E()
             .AddAs<engine::IosNative>(std::make_unique<engine::DesktopIosNative>(t.E(), product))
             .RequestTrackingAuthorization("Reply", "OnAnswer");
       },
       "Body"},
  };
  struct Case {
    const char* language;
    engine::ProductIdentity product;
    const char* shown;
  };
  const Case cases[] = {
      {"en", PRODUCT, "Test Game"},
      {"zh", PRODUCT, "测试游戏"},
      {"zh", {{"Only English", ""}, "com.example.only"}, "Only English"},
  };
  for (const Case& c : cases) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(std::string(screen.name) + " in '" + c.language + "' naming " + c.shown);
      Build(c.language);
      screen.open(*this, c.product);
      Seconds(0.2);
      const std::optional<std::string> text = TextOf(screen.object);
      ASSERT_TRUE(text.has_value());
      EXPECT_NE(text->find(c.shown), std::string::npos) << *text;
      EXPECT_EQ(text->find("Boss Dash"), std::string::npos) << "a name the program did not give";
    }
  }
}

}  // namespace
