// The desktop simulators as the program adds them: house ads for the studio's other games of the
// demo catalogue with the catalogue's own texts, chosen by the run's seed, and what the house-ad
// list keeps of a catalogue (never this game, never an entry the catalogue client would drop).

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "../support/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boot/DesktopSimulators.h"
#include "game/shell/GameSettings.h"

namespace gametest {
namespace {

std::string TextOf(engine::Engine& e, const char* name) {
  engine::SceneObject* object = e.Scenes().FindActiveObject(name);
  auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

TEST(DesktopSimulators, HouseAdsShowTheCataloguesOtherGamesWithItsTextsChosenBySeed) {
  // What the demo catalogue says of each game but this one, by icon path.
  struct Shown {
    std::string name;
    std::string pitch;
    bool operator==(const Shown&) const = default;
  };
  std::map<std::string, std::map<std::string, Shown>> expected;  // language -> icon -> texts
  {
    TestWorld world;
    const auto text = world.Engine().Find<engine::Resources>()->LoadText(game::HOUSE_AD_CATALOGUE);
    ASSERT_TRUE(text) << "the demo catalogue is missing";
    const nlohmann::json catalogue = nlohmann::json::parse(*text);
    for (const auto& entry : catalogue.at("moreGamesList")) {
      if (entry.at("id").get<std::string>() == game::GameSettings::PACKAGE_ID)
        continue;
      const std::string icon = "catalogue/app/" + entry.at("imgURL").get<std::string>();
      const auto& ad = entry.at("houseAd");
      expected["en"][icon] = {ad.at("name").at("en"), ad.at("pitch").at("en")};
      expected["zh"][icon] = {ad.at("name").at("zh"), ad.at("pitch").at("zh")};
    }
  }
  ASSERT_GT(expected["en"].size(), 1u);

  const auto shownWithSeed = [](std::uint64_t seed,
                                const std::string& language) -> std::pair<std::string, Shown> {
    TestWorld world;
    engine::Engine& e = world.Engine();
    e.GetRandom().Seed(seed);
    e.Find<engine::Device>()->SetLanguage(language);
    game::AddDesktopSimulators(e);
    engine::Advertising& ads = *e.Find<engine::Advertising>();
    std::shared_ptr<engine::FullScreenAd> ad;
    ads.LoadInterstitial("placement", {}, [&ad](auto loaded, auto) { ad = loaded; });
    world.Frames(15, 0.1);
    if (!ad)
      return {};
    ads.Show(*ad);
    world.Frames(1);
    engine::SceneObject* icon = e.Scenes().FindActiveObject("Icon");
    auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
    if (!image || !image->sprite || !image->sprite->GetTexture())
      return {};
    return {image->sprite->GetTexture()->name, {TextOf(e, "GameName"), TextOf(e, "Pitch")}};
  };

  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    for (const char* language : {"en", "zh"}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " in " + language);
      const auto [icon, shown] = shownWithSeed(seed, language);
      ASSERT_TRUE(expected[language].contains(icon)) << "icon '" << icon << "'";
      EXPECT_EQ(shown, expected[language][icon]) << shown.name << " / " << shown.pitch;
      EXPECT_FALSE(shown.pitch.empty());
      EXPECT_EQ(shownWithSeed(seed, language).first, icon) << "the same seed changed it";
      seen.insert(icon);
    }
  }
  EXPECT_GT(seen.size(), 1u) << "every seed showed the same game";
}

TEST(DesktopSimulators, HouseAdListKeepsOtherUsableGamesAndIsEmptyWithoutACatalogue) {
  TestWorld world(std::filesystem::path{});
  // Reads only the world's own resource folder, which is empty so far, so the catalogue is absent
  // until WriteResource puts one there.
  const engine::Resources assets(world.ResourceDir());
  engine::LogCapture log;
  EXPECT_TRUE(game::HouseAdsFromCatalogue(&assets, "com.example.self").empty());
  EXPECT_TRUE(game::HouseAdsFromCatalogue(nullptr, "com.example.self").empty());
  // One message for the missing file and one for the null resources. The capture keeps adding up,
  // so the broken JSON below makes it three.
  EXPECT_EQ(log.Count("no house ads"), 2u);

  world.WriteResource(game::HOUSE_AD_CATALOGUE, "{\"moreGamesList\": [ {\"id\": ");
  EXPECT_TRUE(game::HouseAdsFromCatalogue(&assets, "com.example.self").empty());
  EXPECT_EQ(log.Count("no house ads"), 3u) << "broken JSON";

  // Of the five entries, three must go: the game's own id, the empty id and the one without
  // imgURL. The other two keep the catalogue's order.
  world.WriteResource(game::HOUSE_AD_CATALOGUE, R"({"updated": 1, "moreGamesList": [
      {"id": "com.example.self", "name": "Self", "imgURL": "imgs/self.png"},
      {"id": "", "name": "No id", "imgURL": "imgs/none.png"},
      {"id": "com.example.noicon", "name": "No icon"},
      {"id": "com.example.plain", "name": "Plain", "imgURL": "imgs/plain.png"},
      {"id": "com.example.full", "name": "Ignored", "imgURL": "imgs/full.png",
       "houseAd": {"name": {"en": "Full", "zh": "全"}, "pitch": {"en": "Play!", "zh": "玩！"}}}
  ]})");
  const auto games = game::HouseAdsFromCatalogue(&assets, "com.example.self");
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].id, "com.example.plain");
  EXPECT_EQ(games[0].icon, "catalogue/app/imgs/plain.png");
  EXPECT_EQ(games[0].name.english, "Plain") << "the catalogue's name where no house-ad name is";
  // A plain catalogue name serves both languages.
  EXPECT_EQ(games[0].name.In(engine::OverlayLanguage::Chinese), "Plain");
  EXPECT_EQ(games[1].id, "com.example.full");
  EXPECT_EQ(games[1].name.In(engine::OverlayLanguage::Chinese), "全");
  EXPECT_EQ(games[1].name.english, "Full");
  EXPECT_EQ(games[1].pitch.In(engine::OverlayLanguage::English), "Play!");
  EXPECT_EQ(games[1].pitch.In(engine::OverlayLanguage::Chinese), "玩！");
}

}  // namespace
}  // namespace gametest
