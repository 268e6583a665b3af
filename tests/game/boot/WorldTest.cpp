// What a world's options do that can be seen from outside, and above all that two worlds in one
// process keep their own: a tester's catalogue server, rewarded placement and date-time clock
// belong to the world they were given to, and the instance properties answer for the world that
// runs.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "../support/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/sdk/Advertising.h"
#include "game/ads/AdsManager.h"
#include "game/boot/World.h"
#include "game/promo/MoreGamesSever.h"
#include "game/screens/ScreenServices.h"
#include "game/shell/App.h"

namespace gametest {
namespace {

using Clock = std::chrono::system_clock;

game::WorldOptions Options() {
  game::WorldOptions options;
  options.gameScenes = false;
  return options;
}

// A scene holding only the catalogue client, whose server is chosen when it is created.
game::MoreGamesSever& StartCatalogueClient(TestWorld& world) {
  world.LoadScene("Client", [](engine::Scene& scene) {
    scene.CreateObject("MoreGamesSever").AddComponent<game::MoreGamesSever>();
  });
  return *world.Engine().Find<game::MoreGamesSever>();
}

TEST(World, TwoWorldsInOneProcessEachUseTheCatalogueServerTheyWereGiven) {
  game::WorldOptions first = Options();
  first.catalogueUrl = "http://127.0.0.1:9/first/";
  game::WorldOptions second = Options();
  second.catalogueUrl = "http://127.0.0.1:9/second/";
  TestWorld one(first);
  TestWorld other(second);
  TestWorld plain(Options());
  EXPECT_EQ(StartCatalogueClient(one).SeverUrl(), "http://127.0.0.1:9/first/");
  EXPECT_EQ(StartCatalogueClient(other).SeverUrl(), "http://127.0.0.1:9/second/");
  EXPECT_EQ(StartCatalogueClient(plain).SeverUrl().rfind("file://", 0), 0u)
      << "a world given no server reads the bundled demo catalogue";
}

TEST(World, TwoWorldsInOneProcessEachAskForTheRewardedPlacementTheyWereGiven) {
  game::WorldOptions tester = Options();
  tester.rewardedPlacement = "tester/rewarded";
  TestWorld one(tester);
  TestWorld plain(Options());
  EXPECT_EQ(game::AdsManager::Of(one.Engine()).RadPlacement(), "tester/rewarded");
  EXPECT_EQ(game::AdsManager::Of(plain.Engine()).RadPlacement(), game::AdsManager::radPlacementId);
}

TEST(World, AFrameClockFollowsItsOwnWorldsFramesOnly) {
  const Clock::time_point start =
      std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{9};
  game::WorldOptions framed = Options();
  framed.frameClockStart = start;
  game::WorldOptions later = Options();
  later.frameClockStart = start + std::chrono::hours{24};
  TestWorld one(framed);
  TestWorld other(later);
  TestWorld wall(Options());
  one.Frames(90, 1.0);
  EXPECT_EQ(one.Engine().GetWallClock().UtcNow().ToString(), "2026-03-14 09:01:30");
  EXPECT_EQ(other.Engine().GetWallClock().UtcNow().ToString(), "2026-03-15 09:00:00")
      << "another world's frames do not move it";
  const engine::DateTime before = engine::DateTime::FromTimePoint(
      Clock::now() - std::chrono::seconds{1}, engine::DateTime::Kind::Utc);
  EXPECT_GE(wall.Engine().GetWallClock().UtcNow(), before) << "no frame clock: the wall's";
}

// A scene holding only the application object.
void StartApp(TestWorld& world) {
  world.LoadScene(
      "AppOnly", [](engine::Scene& scene) { scene.CreateObject("App").AddComponent<game::App>(); });
}

TEST(World, TheInstancePropertiesAnswerForTheWorldThatRuns) {
  TestWorld one(Options());
  StartApp(one);
  TestWorld other(Options());
  StartApp(other);
  one.Frames(1);
  ASSERT_NE(game::App::instance(), nullptr);
  EXPECT_EQ(&game::App::instance()->GetEngine(), &one.Engine());
  EXPECT_EQ(game::AdsManager::instance(), &game::AdsManager::Of(one.Engine()));
  other.Frames(1);
  EXPECT_EQ(&game::App::instance()->GetEngine(), &other.Engine());
  EXPECT_EQ(game::AdsManager::instance(), &game::AdsManager::Of(other.Engine()));
}

TEST(World, ThePhoneSdksAreTheSimulatorsOrNone) {
  game::WorldOptions simulated = Options();
  simulated.sdks = game::WorldOptions::PhoneSdks::Simulators;
  TestWorld withSimulators(simulated);
  TestWorld without(Options());
  EXPECT_NE(withSimulators.Engine().Find<engine::Advertising>(), nullptr);
  EXPECT_NE(withSimulators.Engine().Find<game::ScreenServices>(), nullptr);
  EXPECT_EQ(without.Engine().Find<engine::Advertising>(), nullptr)
      << "left to the fakes a test adds";
  EXPECT_EQ(without.Engine().Find<game::ScreenServices>(), nullptr);
}

TEST(World, AWorldGivenNoDataFolderMakesOneAndTakesItAwayAndAGivenOneStays) {
  game::WorldOptions options = Options();
  options.assetsDir = BOSSDASH_ASSETS_DIR;
  std::filesystem::path made;
  {
    game::World world(options);
    made = world.DataDir();
    EXPECT_TRUE(std::filesystem::is_directory(made));
  }
  EXPECT_FALSE(std::filesystem::exists(made));

  testsupport::TempFolder folder;
  options.dataDir = folder.Path() / "data";
  { game::World world(options); }
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "data" / "settings.db"))
      << "the settings of a given folder are kept";
}

TEST(World, AHeadlessWorldAskedForPicturesDrawsIntoAHiddenWindowOfItsSize) {
  game::WorldOptions options = Options();
  options.platform = game::WorldOptions::Headless{.pictures = true, .width = 640, .height = 480};
  TestWorld pictures(options);
  TestWorld blind(Options());
  ASSERT_NE(pictures.World().Window(), nullptr) << pictures.World().WhyNoWindow();
  EXPECT_TRUE(pictures.World().Window()->UsesDummyDriver());
  EXPECT_EQ(pictures.World().Window()->DrawableSize(), (engine::Vec2{640.0f, 480.0f}));
  EXPECT_EQ(blind.World().Window(), nullptr);
}

}  // namespace
}  // namespace gametest
