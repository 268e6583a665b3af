// The catalogue client against a real HTTP server on 127.0.0.1: the daily fetch rule, a refresh
// that fills the caches, and hostile catalogues that must leave nothing broken behind.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "PromoWorld.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "game/shell/GameSettings.h"
#include "support/TempFolder.h"

namespace {

using promotest::Catalogue;
using promotest::PngBytes;
using promotest::PromoWorld;

class CatalogueClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock(engine::DateTime::FromFields(engine::DateTime::Kind::Utc, 2026, 3, 14, 9, 0));
    HoldClock(w);
  }
  // Every world of a case reads the one clock the case sets.
  void HoldClock(PromoWorld& world) {
    world.world.Engine().GetWallClock().SetSource([this] { return now_; });
  }
  void SetClock(engine::DateTime when) {
    now_ = engine::DateTime::Clock::time_point(std::chrono::microseconds(when.MicrosSinceEpoch()));
  }
  engine::DateTime::Clock::time_point now_;
  void ServeDemo(int updated) { ServeDemoOn(w, updated); }
  static void ServeDemoOn(PromoWorld& w, int updated) {
    w.Serve("jsons/android.json",
            Catalogue(updated, {{"imgs/jellyjump.png", "videos/jellyjump.mp4"},
                                {"imgs/bossdash.png", "videos/bossdash.mp4"},
                                {"imgs/fruitstack.png", ""}}));
    for (const char* icon : {"imgs/jellyjump.png", "imgs/bossdash.png", "imgs/fruitstack.png"})
      w.Serve(icon, PngBytes(8));
    w.Serve("videos/jellyjump.mp4", "not really a video, only its bytes matter here");
    w.Serve("videos/bossdash.mp4", "own video");
  }
  // Starts a client and waits for its icons to be confirmed.
  game::MoreGamesSever& StartAndSettle() {
    game::MoreGamesSever& client = w.Start();
    const bool settled = w.RunUntil([&] { return client.data() && !client.IsVideoLoading(); });
    EXPECT_TRUE(settled);
    return client;
  }

  PromoWorld w;
};

TEST_F(CatalogueClientTest, RefreshDownloadsEveryIconAndTheChosenVideoIntoTheDataDirectory) {
  ServeDemo(5);
  game::MoreGamesSever& client = StartAndSettle();
  ASSERT_TRUE(w.RunUntil([&] { return w.Settings().GetInt("updated", -1) == 5; }));

  EXPECT_EQ(client.moreGamesList().size(), 3u);
  EXPECT_EQ(client.moreGamesList()[0].name, "jellyjump");
  for (const char* icon : {"jellyjump.png", "bossdash.png", "fruitstack.png"}) {
    auto decoded = engine::ImageCodec::DecodeFile(w.Data(std::string("MoreGamesImgs/") + icon));
    ASSERT_NE(decoded, nullptr) << icon;
    EXPECT_EQ(decoded->Width(), 8);
  }
  // This game's own video never enters the list, so the only one is downloaded.
  ASSERT_EQ(client.VideoList().size(), 1u);
  EXPECT_EQ(w.Settings().GetInt("jellyjump.mp4", 0), 1);
  EXPECT_TRUE(std::filesystem::exists(w.Data("MoreGamesVideos/jellyjump.mp4")));
  EXPECT_FALSE(std::filesystem::exists(w.Data("MoreGamesVideos/bossdash.mp4")));
  EXPECT_NE(w.Settings().GetString("loadedJsonTime", ""), "");
  EXPECT_TRUE(std::filesystem::exists(w.Data("android.json")));
  // Icons are fetched one after another in catalogue order.
  std::vector<std::string> icons;
  for (const auto& r : w.Requests()) {
    if (r.starts_with("imgs/"))
      icons.push_back(r);
  }
  EXPECT_EQ(icons, (std::vector<std::string>{"imgs/jellyjump.png", "imgs/bossdash.png",
                                             "imgs/fruitstack.png"}));
  // The catalogue, the icons and the video all say which game and version asks.
  EXPECT_EQ(w.UserAgents(), (std::set<std::string>{game::GameSettings::USER_AGENT}));
}

struct DailyCase {
  const char* label;
  // Counted from the first start at 09:00 UTC.
  double hoursLater;
  // The total for both starts, so 1 means that the second one used the cache.
  int catalogueRequests;
};

TEST_F(CatalogueClientTest, TheCatalogueIsAskedForAtMostOncePerUtcDay) {
  const DailyCase cases[] = {
      {"later the same UTC day", 14.0, 1},
      {"the next UTC day", 16.0, 2},
  };
  for (const DailyCase& c : cases) {
    PromoWorld fresh;
    HoldClock(fresh);
    fresh.Serve("jsons/android.json", Catalogue(1, {{"imgs/a.png", ""}}));
    fresh.Serve("imgs/a.png", PngBytes(4));
    const auto start = engine::DateTime::FromFields(engine::DateTime::Kind::Utc, 2026, 3, 14, 9, 0);
    SetClock(start);
    game::MoreGamesSever& first = fresh.Start();
    ASSERT_TRUE(fresh.RunUntil([&] { return fresh.Settings().GetInt("updated", -1) == 1; }));
    ASSERT_TRUE(first.data());

    SetClock(start.AddHours(c.hoursLater));
    game::MoreGamesSever& second = fresh.Start();
    ASSERT_TRUE(fresh.RunUntil([&] { return second.data().has_value(); })) << c.label;
    fresh.Frames(3);
    EXPECT_EQ(fresh.CountRequests("jsons/android.json"), c.catalogueRequests) << c.label;
    EXPECT_EQ(second.moreGamesList().size(), 1u) << c.label;
  }
}

TEST_F(CatalogueClientTest, AnUnreadableStoredTimeCountsAsOldAndTheCatalogueIsFetched) {
  ServeDemo(2);
  // A good catalogue is cached, so only reading the time as old sends the client to the server.
  std::ofstream(w.world.DataDir() / "android.json") << Catalogue(1, {{"imgs/kept.png", ""}});
  EXPECT_TRUE(w.Settings().SetInt("updated", 1));
  EXPECT_TRUE(w.Settings().SetString("loadedJsonTime", "not a date"));
  game::MoreGamesSever& client = StartAndSettle();
  EXPECT_EQ(w.CountRequests("jsons/android.json"), 1);
  EXPECT_EQ(client.moreGamesList().size(), 3u) << "the cached catalogue was used";
}

// What the cache keeps when not everything arrives.
TEST_F(CatalogueClientTest, AFailedIconMidChainStillCompletesTheRefresh) {
  // The missing icon stands between two good ones, so the arrival of c.png shows that the chain
  // goes on past a failure.
  w.Serve("jsons/android.json",
          Catalogue(6, {{"imgs/a.png", ""}, {"imgs/gone.png", ""}, {"imgs/c.png", ""}}));
  w.Serve("imgs/a.png", PngBytes(4));
  w.Serve("imgs/c.png", PngBytes(4));  // imgs/gone.png answers 404
  StartAndSettle();
  ASSERT_TRUE(w.RunUntil([&] { return w.Settings().GetInt("updated", -1) == 6; }))
      << "a failed icon held the stamp back";
  EXPECT_EQ(w.CountRequests("imgs/c.png"), 1) << "the chain stopped at the failed icon";
  EXPECT_TRUE(std::filesystem::exists(w.Data("MoreGamesImgs/c.png")));
  EXPECT_FALSE(std::filesystem::exists(w.Data("MoreGamesImgs/gone.png")));
}

TEST_F(CatalogueClientTest, AnEmptyListNeverStoresTheStamp) {
  w.Serve("jsons/android.json", Catalogue(8, {}));
  game::MoreGamesSever& client = w.Start();
  // A catalogue with an empty list is still accepted as data; only the stamp and the time are
  // withheld.
  ASSERT_TRUE(w.RunUntil([&] { return client.data().has_value(); }));
  // Gives a late write the chance to happen before the settings are read.
  w.Frames(30);
  EXPECT_EQ(w.Settings().GetInt("updated", -1), -1);
  EXPECT_EQ(w.Settings().GetString("loadedJsonTime", ""), "") << "the next launch must ask again";
}

TEST_F(CatalogueClientTest, ABrokenCacheOnTheSameDayGoesToTheServer) {
  ServeDemo(3);
  const engine::DateTime earlier =
      engine::DateTime::FromFields(engine::DateTime::Kind::Utc, 2026, 3, 14, 1, 0);
  for (const char* cached : {"{\"updated\": 3, \"moreGamesList\": [", "", "{\"updated\": 3}"}) {
    SCOPED_TRACE(std::string("cached: ") + cached);
    PromoWorld fresh;
    HoldClock(fresh);
    ServeDemoOn(fresh, 3);
    std::ofstream(fresh.world.DataDir() / "android.json") << cached;
    EXPECT_TRUE(fresh.Settings().SetString("loadedJsonTime", earlier.ToString()));
    EXPECT_TRUE(fresh.Settings().SetInt("updated", 3));
    game::MoreGamesSever& client = fresh.Start();
    ASSERT_TRUE(fresh.RunUntil([&] { return client.data().has_value(); }));
    EXPECT_EQ(fresh.CountRequests("jsons/android.json"), 1);
    EXPECT_EQ(client.moreGamesList().size(), 3u);
  }
}

// A video file whose key is not 1 was cut off while downloading: it is fetched again. One whose
// key is 1 is complete and is used as it is.
struct VideoCacheCase {
  const char* label;
  // The value stored under the video's file name before the start.
  int key;
  int requests;
  const char* contentAfter;
};

TEST_F(CatalogueClientTest, AnInterruptedVideoIsFetchedAgainAndACompleteOneIsKept) {
  const VideoCacheCase cases[] = {
      {"interrupted", 0, 1, "not really a video, only its bytes matter here"},
      {"complete", 1, 0, "half"}};
  for (const VideoCacheCase& c : cases) {
    SCOPED_TRACE(c.label);
    PromoWorld fresh;
    HoldClock(fresh);
    ServeDemoOn(fresh, 5);
    EXPECT_TRUE(fresh.Settings().SetInt(
        "updated", 5));  // the icons are cached: no refresh empties the folders
    std::filesystem::create_directories(fresh.world.DataDir() / "MoreGamesVideos");
    std::ofstream(fresh.world.DataDir() / "MoreGamesVideos" / "jellyjump.mp4") << "half";
    EXPECT_TRUE(fresh.Settings().SetInt("jellyjump.mp4", c.key));
    game::MoreGamesSever& client = fresh.Start();
    ASSERT_TRUE(fresh.RunUntil([&] { return client.data() && !client.IsVideoLoading(); }));
    fresh.Frames(10);
    EXPECT_EQ(fresh.CountRequests("videos/jellyjump.mp4"), c.requests);
    std::ifstream in(fresh.world.DataDir() / "MoreGamesVideos" / "jellyjump.mp4");
    const std::string after((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(after, c.contentAfter);
    EXPECT_EQ(fresh.Settings().GetInt("jellyjump.mp4", 0), 1);
  }
}

TEST_F(CatalogueClientTest, ARefreshRemovesTheKeysOfVideosNoLongerListed) {
  ServeDemo(5);
  EXPECT_TRUE(w.Settings().SetInt("updated", 4));
  EXPECT_TRUE(w.Settings().SetInt("oldgame.mp4", 1));
  EXPECT_TRUE(w.Settings().SetInt("retired.webm", 0));
  EXPECT_TRUE(w.Settings().SetInt("score0", 77));
  EXPECT_TRUE(w.Settings().SetString("loadedJsonTime", "not a date"));
  StartAndSettle();
  ASSERT_TRUE(w.RunUntil([&] { return w.Settings().GetInt("updated", -1) == 5; }));
  EXPECT_FALSE(w.Settings().HasKey("oldgame.mp4"));
  EXPECT_FALSE(w.Settings().HasKey("retired.webm"));
  EXPECT_TRUE(w.Settings().HasKey("jellyjump.mp4"));
  EXPECT_TRUE(w.Settings().HasKey("bossdash.mp4")) << "listed, though never fetched";
  EXPECT_EQ(w.Settings().GetInt("score0", 0), 77);
}

TEST_F(CatalogueClientTest, AnUnchangedStampDownloadsNoIcon) {
  ServeDemo(7);
  EXPECT_TRUE(w.Settings().SetInt("updated", 7));
  game::MoreGamesSever& client = StartAndSettle();
  EXPECT_EQ(client.moreGamesList().size(), 3u);
  for (const auto& r : w.Requests())
    EXPECT_EQ(r.rfind("imgs/", 0), std::string::npos) << r;
}

TEST(CatalogueTextTest, FileNamesWhitespaceAndEscapes) {
  struct Case {
    const char* in;
    const char* name;
  };
  // The name is what follows the last slash, without the query. With nothing in front of the
  // question mark, as in "?y.png", the mark is kept as part of the name.
  const Case names[] = {{"jsons/android.json", "android.json"},
                        {"imgs/a/game1.png?v=3", "game1.png"},
                        {"imgs/?y.png", "?y.png"},
                        {"plain.png", "plain.png"}};
  for (const Case& c : names)
    EXPECT_EQ(game::MoreGamesSever::TransURLName(c.in), c.name) << c.in;
  // Refused are names that mean a directory, empty ones, names starting with a dot, and those with
  // a backslash, which is a path separator on some systems.
  for (const char* unsafe : {"imgs/..", "imgs/.", "imgs/", "", "x/.hidden.png", "a\\b.png"})
    EXPECT_FALSE(game::MoreGamesSever::SafeFileName(unsafe).has_value()) << unsafe;
  // The short name is the last part of the dotted identifier.
  EXPECT_EQ(game::MoreGamesSever::OwnShortName("com.example.game1"), "game1");
}

TEST(CatalogueTextTest, NamesAreRefusedWhenTheirTemporaryFilesCouldNotBeMade) {
  // ".<name>.part-XXXXXX" must fit the file system's 255 bytes.
  const std::string longest(engine::Files::MAX_NAME_BYTES - 4, 'n');
  EXPECT_EQ(game::MoreGamesSever::SafeFileName("imgs/" + longest + ".png"), longest + ".png");
  // The leading dot and ".part-XXXXXX" add 13 bytes. A name of 244 bytes would need 257 for its
  // temporary file, so it is refused although the name itself would fit in 255.
  for (const std::size_t size :
       {engine::Files::MAX_NAME_BYTES + 1, std::size_t{244}, std::size_t{255}, std::size_t{256}}) {
    const std::string name(size - 4, 'n');
    EXPECT_FALSE(game::MoreGamesSever::SafeFileName("imgs/" + name + ".png").has_value()) << size;
  }
}

TEST(CatalogueTextTest, OnlyNamesWithAVideoExtensionAreVideoNames) {
  for (const char* video : {"videos/a.mp4", "b.webm", "v/C.MP4", "x.mkv?s=1", "d.mov", "e.m4v",
                            "f.3gp", "g.mpg", "h.MPEG", "v/i.ts?x=1"})
    EXPECT_TRUE(game::MoreGamesSever::VideoFileName(video).has_value()) << video;
  for (const char* other : {"videos/score0", "rate", "v/updated", "loadedJsonTime", "a.mp4.png",
                            "mp4", "v/.mp4", "AudioManager_musicMute", "v/.ts", "parts", "a.tsx"})
    EXPECT_FALSE(game::MoreGamesSever::VideoFileName(other).has_value()) << other;
}

TEST_F(CatalogueClientTest, VideoNamesThatAreSettingsKeysNeverTouchTheSettings) {
  w.Serve("jsons/android.json", Catalogue(4, {{"imgs/a.png", "videos/score0"},
                                              {"imgs/b.png", "rate"},
                                              {"imgs/c.png", "videos/updated"}}));
  for (const char* icon : {"imgs/a.png", "imgs/b.png", "imgs/c.png"})
    w.Serve(icon, PngBytes(4));
  w.Serve("videos/score0", "bytes");
  w.Serve("rate", "bytes");
  EXPECT_TRUE(w.Settings().SetInt("score0", 1234));
  EXPECT_TRUE(w.Settings().SetInt("rate", 5));
  engine::LogCapture log;
  game::MoreGamesSever& client = StartAndSettle();
  ASSERT_TRUE(w.RunUntil([&] { return w.Settings().GetInt("updated", -1) == 4; }));
  w.Frames(30);
  EXPECT_EQ(w.Settings().GetInt("score0", 0), 1234);
  EXPECT_EQ(w.Settings().GetInt("rate", 0), 5);
  EXPECT_EQ(w.Settings().GetInt("updated", 0), 4) << "the stamp is the catalogue's, not a 0 or 1";
  EXPECT_TRUE(client.VideoList().empty());
  EXPECT_EQ(log.Count("is refused: its file name is not a plain name ending in a video"), 3u);
  for (const auto& r : w.Requests())
    EXPECT_FALSE(r == "videos/score0" || r == "rate") << r;
}

// Raw whitespace is removed from the whole text first, inside values too; the escapes are decoded
// after it, so an escaped space or tab survives and an escaped quote or slash reads as itself.
TEST_F(CatalogueClientTest, RawWhitespaceGoesBeforeTheEscapesAreDecoded) {
  const std::string ids[] = {R"(com.example.a\"quoted\")", "Spy On", R"(two words\u0020and\ttab)",
                             R"(\u0022x\u00e9\/y)", R"(smile\ud83d\ude00)"};
  const std::string expected[] = {"com.example.a\"quoted\"", "SpyOn", "twowords and\ttab",
                                  "\"x\xC3\xA9/y", "smile\xF0\x9F\x98\x80"};
  const std::string icons[] = {"imgs/g0.png", "imgs/jelly jump.png", "imgs/g2.png", "imgs/g3.png",
                               "imgs/g4.png"};
  std::string text = "{\n  \"updated\": 6,\n\t\"moreGamesList\": [";
  for (int i = 0; i < 5; ++i) {
    text += std::string(i ? "," : "") + "\r\n    {\"id\": \"" + ids[i] + "\", \"imgURL\": \"" +
            icons[i] + "\"}";
  }
  text += "\n  ]\n}\n";
  for (const char* served : {"imgs/g0.png", "imgs/jellyjump.png", "imgs/g2.png", "imgs/g3.png",
                             "imgs/g4.png", "imgs/jelly jump.png"})
    w.Serve(served, PngBytes(4));
  w.Serve("jsons/android.json", text);
  game::MoreGamesSever& client = StartAndSettle();
  ASSERT_EQ(client.moreGamesList().size(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(client.moreGamesList()[i].id, expected[i]) << i;
  EXPECT_EQ(client.moreGamesList()[1].imgURL, "imgs/jellyjump.png");
  EXPECT_EQ(client.moreGamesList()[1].name, "jellyjump");
  ASSERT_TRUE(w.RunUntil([&] { return w.Settings().GetInt("updated", -1) == 6; }));
  EXPECT_EQ(w.CountRequests("imgs/jellyjump.png"), 1);
  EXPECT_EQ(w.CountRequests("imgs/jelly jump.png"), 0);
  // The cache keeps the cleaned text: no raw whitespace, the escapes as they were.
  std::ifstream in(w.Data("android.json"));
  const std::string cached((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(cached, game::MoreGamesSever::TransStr(text));
  EXPECT_EQ(cached.find_first_of(" \t\r\n"), std::string::npos);
  // It reads back the same later that day, without the server.
  game::MoreGamesSever& again = w.Start();
  ASSERT_TRUE(w.RunUntil([&] { return again.data().has_value(); }));
  EXPECT_EQ(w.CountRequests("jsons/android.json"), 1);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(again.moreGamesList()[i].id, expected[i]) << i;
}

TEST_F(CatalogueClientTest, SwitchingTheClientOffStopsItsDownloads) {
  ServeDemo(8);
  game::MoreGamesSever& client = w.Start();
  // The catalogue arrives and the video task starts in the same frame; nothing of the video has
  // been sent yet when the client is switched off.
  ASSERT_TRUE(w.RunUntil([&] { return client.IsVideoLoading(); }));
  client.SetEnabled(false);
  // Checked before another frame runs, so the flag must be cleared by the switch itself.
  EXPECT_FALSE(client.IsVideoLoading());
  // Plenty of frames for a transfer or an icon that was not stopped to leave a trace.
  w.Frames(60);
  auto& http = w.world.Engine().Get<engine::Http>();
  EXPECT_EQ(http.ActiveCount(), 0u);
  // The key must not say complete, or a later start would take the video as present.
  EXPECT_EQ(w.Settings().GetInt("jellyjump.mp4", 0), 0);
  EXPECT_FALSE(std::filesystem::exists(w.Data("MoreGamesVideos/jellyjump.mp4")));
  EXPECT_EQ(w.Settings().GetInt("updated", -1), -1) << "the icon chain went on";
}

// Large icons are scaled down to the panel's box; only pictures whose decoded pixels would pass
// the bound (a 2048 x 2048 picture, or as many pixels in another shape) are refused.
TEST_F(CatalogueClientTest, IconsAreKeptScaledToThePanelAndOnlyOnesPastTheMemoryBoundAreRefused) {
  struct Icon {
    const char* path;
    int width, height;
    int keptWidth, keptHeight;  // 0: refused
  };
  const Icon icons[] = {
      {"imgs/big.png", 640, 640, 300, 300},    {"imgs/large.png", 1100, 1100, 300, 300},
      {"imgs/full.png", 2048, 2048, 300, 300}, {"imgs/wide.png", 4096, 1024, 300, 75},
      {"imgs/over.png", 2049, 2048, 0, 0},     {"imgs/small.png", 40, 40, 40, 40},
  };
  std::vector<std::pair<std::string, std::string>> games;
  for (const Icon& icon : icons) {
    games.emplace_back(icon.path, "");
    w.Serve(icon.path, PngBytes(icon.width, icon.height));
  }
  w.Serve("jsons/android.json", Catalogue(9, games));
  engine::LogCapture log;
  game::MoreGamesSever& client = StartAndSettle();
  ASSERT_TRUE(w.RunUntil([&] { return w.Settings().GetInt("updated", -1) == 9; }));
  std::vector<std::pair<int, int>> expected;  // index, width delivered to the panel
  for (int i = 0; i < 6; ++i) {
    const Icon& icon = icons[i];
    const std::string file = std::string(icon.path).substr(5);
    expected.emplace_back(i, icon.keptWidth);
    if (icon.keptWidth == 0) {
      EXPECT_FALSE(std::filesystem::exists(w.Data("MoreGamesImgs/" + file))) << file;
      EXPECT_EQ(log.Count("the icon " + file + " is not a usable picture"), 1u) << file;
      continue;
    }
    const auto kept = engine::ImageCodec::DecodeFile(w.Data("MoreGamesImgs/" + file));
    ASSERT_NE(kept, nullptr) << file;
    EXPECT_EQ(kept->Width(), icon.keptWidth) << file;
    EXPECT_EQ(kept->Height(), icon.keptHeight) << file;
  }

  // The panel's icons come from the worker, scaled, in later frames.
  std::vector<std::pair<int, int>> delivered;
  bool done = false;
  client.LoadMoreGamesImgsFromLocal(
      client.moreGamesList(),
      game::MoreGamesSever::ImgCallback::From([&](std::shared_ptr<engine::Texture> image, int i) {
        delivered.emplace_back(i, image ? image->Width() : 0);
        done = i == 5;
      }));
  ASSERT_FALSE(done) << "decoded on the frame loop";
  ASSERT_TRUE(w.RunUntil([&] { return done; }));
  EXPECT_EQ(delivered, expected);
}

// A cache folder that is a link out of the data directory receives nothing: not the video, not
// the download's temporary file.
TEST_F(CatalogueClientTest, ACacheFolderThatLinksOutOfTheDataDirectoryReceivesNothing) {
  ServeDemo(5);
  EXPECT_TRUE(w.Settings().SetInt("updated", 5));
  testsupport::TempFolder outside;
  std::filesystem::create_symlink(outside.Path(), w.Data("MoreGamesVideos"));
  engine::LogCapture log;
  game::MoreGamesSever& client = StartAndSettle();
  w.Frames(20);
  EXPECT_EQ(client.VideoList().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
  EXPECT_EQ(w.CountRequests("videos/jellyjump.mp4"), 0);
  EXPECT_EQ(w.Settings().GetInt("jellyjump.mp4", 0), 0);
  EXPECT_TRUE(log.Contains("the video jellyjump.mp4 is not fetched: its folder cannot be used"));
}

struct HostileCase {
  const char* label;
  std::string catalogue;  // empty: the server has no catalogue (404)
  bool usable;            // a catalogue arrives
};

TEST_F(CatalogueClientTest, HostileCataloguesAreHandledSafely) {
  const std::string huge = "{\"updated\":1,\"moreGamesList\":[],\"pad\":\"" +
                           std::string(game::MoreGamesSever::MAX_CATALOGUE_BYTES, 'x') + "\"}";
  const HostileCase cases[] = {
      {"path tricks in names",
       Catalogue(3, {{"imgs/..", "videos/.."},
                     {"../../../../escape.png", "../../../escape.mp4"},
                     {"imgs/", "videos/"},
                     {"imgs/.hidden.png", ""},
                     {"imgs/missing.png", "videos/missing.mp4"}}),
       true},
      {"broken JSON", "{\"updated\": 1, \"moreGamesList\": [", false},
      {"no list", "{\"updated\": 1}", false},
      {"huge", huge, false},
      {"failed download", "", false},
  };
  for (const HostileCase& c : cases) {
    PromoWorld fresh;
    HoldClock(fresh);
    // A good catalogue cached earlier must survive whatever the server sends now.
    const std::string cached = Catalogue(1, {{"imgs/kept.png", ""}});
    std::ofstream(fresh.world.DataDir() / "android.json") << cached;
    if (!c.catalogue.empty())
      fresh.Serve("jsons/android.json", c.catalogue);
    game::MoreGamesSever& client = fresh.Start();
    fresh.Frames(60);
    EXPECT_EQ(client.data().has_value(), c.usable) << c.label;
    EXPECT_FALSE(client.IsVideoLoading()) << c.label;
    if (!c.usable) {
      std::ifstream in(fresh.world.DataDir() / "android.json");
      const std::string after((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(after, cached) << c.label;
    }
    // Nothing was written beside the data directory.
    const auto parent = fresh.world.DataDir().parent_path();
    EXPECT_FALSE(std::filesystem::exists(parent / "escape.png")) << c.label;
    EXPECT_FALSE(std::filesystem::exists(parent / "escape.mp4")) << c.label;
    for (const auto& entry : std::filesystem::directory_iterator(fresh.world.DataDir())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "android.json" || name == "settings.db" ||
                  name.starts_with("settings.db") || name == "resources" ||
                  name == "MoreGamesImgs" || name == "MoreGamesVideos")
          << c.label << ": " << name;
    }
    EXPECT_EQ(fresh.Settings().GetInt("missing.mp4", 0), 0) << c.label;
  }
}

}  // namespace
