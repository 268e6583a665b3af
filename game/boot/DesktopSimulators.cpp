#include "game/boot/DesktopSimulators.h"

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/sdk/desktop/DesktopAnalytics.h"
#include "engine/sdk/desktop/DesktopAppUpdate.h"
#include "engine/sdk/desktop/DesktopConsent.h"
#include "engine/sdk/desktop/DesktopGameServices.h"
#include "engine/sdk/desktop/DesktopIosNative.h"
#include "engine/sdk/desktop/DesktopReview.h"
#include "game/promo/MoreGamesData.h"
#include "game/shell/GameSettings.h"

namespace game {
namespace {

// The demo catalogue's entries as the house ads read them: the catalogue client's members, and
// the house-ad texts the demo catalogue adds (a catalogue server's files have none).
struct Words {
  std::string en;
  std::string zh;
  template <class V>
  void Fields(V& v) {
    v("en", en);
    v("zh", zh);
  }
};

struct HouseAdTexts {
  Words name;
  Words pitch;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("pitch", pitch);
  }
};

struct CatalogueEntry {
  std::string id;
  std::string name;
  std::string imgURL;
  HouseAdTexts houseAd;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("imgURL", imgURL);
    v("houseAd", houseAd);
  }
};

struct DemoCatalogue {
  std::vector<CatalogueEntry> moreGamesList;
  template <class V>
  void Fields(V& v) {
    v("moreGamesList", moreGamesList);
  }
};

}  // namespace

engine::ProductIdentity DesktopIdentity(const std::string& packageId) {
  return {.name = {"Boss Dash", "老板快跑"}, .packageId = packageId, .version = BOSSDASH_VERSION};
}

std::vector<engine::DesktopAdvertising::HouseAdGame> HouseAdsFromCatalogue(
    const engine::Resources* assets, const std::string& ownPackageId) {
  std::vector<engine::DesktopAdvertising::HouseAdGame> games;
  const std::optional<std::string> text =
      assets ? assets->LoadText(HOUSE_AD_CATALOGUE) : std::nullopt;
  DemoCatalogue catalogue;
  std::string error;
  if (!text || !engine::Json::Read(*text, catalogue, &error)) {
    engine::Log::Warning(std::string("DesktopSimulators: no house ads, the demo catalogue ") +
                         HOUSE_AD_CATALOGUE + " is " + (text ? "unreadable: " + error : "missing"));
    return games;
  }
  for (const CatalogueEntry& entry : catalogue.moreGamesList) {
    // An entry the catalogue client would drop is no house ad either; nor is this game itself.
    if (entry.id.empty() || entry.imgURL.empty() || entry.id == ownPackageId)
      continue;
    if (games.size() == MoreGamesData::MAX_GAMES)
      break;
    const std::string english = entry.houseAd.name.en.empty() ? entry.name : entry.houseAd.name.en;
    games.push_back({.id = entry.id,
                     .icon = "catalogue/app/" + entry.imgURL,
                     .name = {english, entry.houseAd.name.zh},
                     .pitch = {entry.houseAd.pitch.en, entry.houseAd.pitch.zh}});
  }
  return games;
}

void AddDesktopSimulators(engine::Engine& engine) {
  const engine::Device* device = engine.Find<engine::Device>();
  const std::string packageId =
      device ? device->PackageId() : std::string(GameSettings::PACKAGE_ID);
  const engine::ProductIdentity identity = DesktopIdentity(packageId);
  engine.AddAs<engine::GameServices>(std::make_unique<engine::DesktopGameServices>(
      engine, std::vector<engine::DesktopGameServices::Row>{
                  {"Spy On", "score0", "跟踪老板", "m"},
                  {"Escape", "score1", "逃离老板", "m"},
                  {"Hit Basketball", "score2", "击打篮球", ""},
                  {"Muscle Training", "score3", "肌肉训练", ""}}));
  engine.AddAs<engine::Advertising>(std::make_unique<engine::DesktopAdvertising>(
      engine, HouseAdsFromCatalogue(engine.Find<engine::Resources>(), packageId)));
  engine.AddAs<engine::ConsentService>(std::make_unique<engine::DesktopConsent>(engine, identity));
  engine.AddAs<engine::Analytics>(std::make_unique<engine::DesktopAnalytics>(engine));
  engine.AddAs<engine::AppUpdateService>(
      std::make_unique<engine::DesktopAppUpdate>(engine, identity));
  engine.AddAs<engine::ReviewService>(std::make_unique<engine::DesktopReview>(engine, identity));
  engine.AddAs<engine::IosNative>(std::make_unique<engine::DesktopIosNative>(engine, identity));
}

}  // namespace game
