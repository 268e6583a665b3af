// The store links: which intent each store platform starts, the fallback chains when store apps
// are missing, and identifiers refused before they reach an address.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "game/platform/AndroidTool.h"
#include "game/platform/DesktopStoreLauncher.h"
#include "game/platform/RecordingStoreLauncher.h"

namespace {

using Intent = game::StoreLauncher::Intent;

// One row of the chain table. A row passes when JumpMarket produces precisely the `expected`
// intents, so an attempt that found no app is listed too, and an empty list means nothing was
// tried at all.
struct ChainCase {
  const char* label;
  int platform;
  const char* id;
  // Copied into the recorder before the jump. Rows with the same platform and identifier differ
  // here to move the point where the chain stops.
  std::set<std::string> installed;
  std::vector<Intent> expected;
};

// A std::string rather than a character pointer, so that `PLAY_WEB + "com.a.b"` can concatenate
// inside the table.
const std::string PLAY_WEB = "https://play.google.com/store/apps/details?id=";

TEST(StoreLinksTest, EachPlatformStartsItsStoreAndFallsBackInOrder) {
  const ChainCase cases[] = {
      {"google play installed",
       1,
       "com.a.b",
       {"com.android.vending"},
       {{"market://details?id=com.a.b", "com.android.vending"}}},
      {"platform 0 is google play",
       0,
       "com.a.b",
       {"com.android.vending"},
       {{"market://details?id=com.a.b", "com.android.vending"}}},
      {"no google play app: web page",
       1,
       "com.a.b",
       {""},
       {{"market://details?id=com.a.b", "com.android.vending"}, {PLAY_WEB + "com.a.b", ""}}},
      {"amazon missing: google play app",
       3,
       "com.a.b",
       {"com.android.vending"},
       {{"amzn://apps/android?p=com.a.b", "com.amazon.venezia"},
        {"market://details?id=com.a.b", "com.android.vending"}}},
      {"huawei installed",
       4,
       "com.a.b",
       {"com.huawei.appmarket"},
       {{"market://details?id=com.a.b", "com.huawei.appmarket"}}},
      {"onestore app answers", 5, "0000123", {""}, {{"onestore://common/product/0000123", ""}}},
      {"nothing installed: each target once",
       2,
       "com.a.b",
       {},
       {{"palmplay://store.transsnet.com/?entryType=AppDetail&detailType=SOFT&utm_source=pushsdk"
         "&_source=psh5&packageName=com.a.b",
         "com.transsnet.store"},
        {"market://details?id=com.a.b", "com.android.vending"},
        {PLAY_WEB + "com.a.b", ""}}},
      {"onestore, nothing installed, no dot",
       5,
       "0000123",
       {},
       {{"onestore://common/product/0000123", ""}, {"https://onesto.re/0000123", ""}}},
      {"unknown platform does nothing", 6, "com.a.b", {"com.android.vending"}, {}},
      {"negative platform does nothing", -1, "com.a.b", {"com.android.vending"}, {}},
      {"a hostile identifier is refused", 1, "com.a.b&x=1", {"com.android.vending"}, {}},
      {"an identifier with a path is refused", 1, "../evil", {"com.android.vending"}, {}},
  };
  for (const ChainCase& c : cases) {
    // A new engine and recorder for each row keep intents from one jump out of the next
    // comparison.
    engine::Engine engine;
    auto launcher = std::make_unique<game::RecordingStoreLauncher>();
    // Taken before the move below empties `launcher`; the engine then owns the recorder and
    // outlives the reads in this iteration.
    game::RecordingStoreLauncher& recording = *launcher;
    recording.installed = c.installed;
    engine.Provide<game::StoreLauncher>(std::move(launcher));
    game::AndroidTool::JumpMarket(engine, c.platform, c.id);
    // Vector equality checks length and order as well as content, so an extra or repeated attempt
    // fails the row.
    EXPECT_EQ(recording.intents, c.expected) << c.label;
  }
}

TEST(StoreLinksTest, TheDesktopOpensOnlyHttpsPagesOfTheStoreHosts) {
  struct Case {
    const char* address;
    bool opens;
  };
  // Both scheme and host have to match. The fourth address merely begins with a store host, and
  // the fifth has it only in its path, so a prefix or substring test would wrongly accept one of
  // them.
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.a.b", true},
      {"https://onesto.re/0000123", true},
      {"http://play.google.com/store/apps/details?id=com.a.b", false},
      {"https://play.google.com.evil.example/x", false},
      {"https://evil.example/play.google.com/", false},
      {"market://details?id=com.a.b", false},
      {"file:///etc/passwd", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::DesktopStoreLauncher::IsStoreWebPage(c.address), c.opens) << c.address;
}

}  // namespace
