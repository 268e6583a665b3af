#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../support/TestWorld.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boot/GameScenes.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/UILoader.h"

namespace gametest {
namespace {

using game::App;
using game::Game;
using game::GameMsg;
using game::SceneLoader;

// The real start-up scene, with stand-in content scenes that only mark themselves.
class GameShell : public ::testing::Test {
 protected:
  void Start() {
    auto& registry = world.Engine().Scenes().Registry();
    game::RegisterGameScenes(registry);
    for (const char* name : {"UI", "Game0", "Game1", "Game2", "Game3"}) {
      if (!registry.Contains(name)) {
        registry.Register(
            name, [name](engine::Scene& s) { s.CreateObject(std::string(name) + "Marker"); });
      }
    }
    world.Engine().Scenes().LoadSceneNow("Boot");
  }
  engine::SettingsStore& Store() { return *world.Engine().Find<engine::SettingsStore>(); }
  Game& TheGame() { return *App::instance()->game(); }
  // Names of the loaded scenes without the two that stay beside the content, so a test can compare
  // the whole list and notice a scene that was left behind or loaded twice.
  std::vector<std::string> Content() {
    std::vector<std::string> names;
    for (engine::Scene* s : world.Engine().Scenes().LoadedScenes()) {
      if (s->Name() != "Boot" && s->Name() != "KeepAcrossLoads")
        names.push_back(s->Name());
    }
    return names;
  }
  // Counts from the moment it is called. Tests call it after their start-up frames, so pause
  // messages sent during start-up are not included.
  void RecordPauses() {
    TheGame().msgManager.Add(GameMsg::PAUSE_GAME, game::MsgManager::Callback::From(
                                                      [this](const GameMsg&) { ++pauses; }));
  }

  TestWorld world;
  int pauses = 0;
};

TEST_F(GameShell, FirstLaunchWritesTheFourScoresAndShowsTheTitle) {
  Start();
  // Loading Boot alone writes nothing yet; the first-launch work happens in the frames below,
  // which leaves room to change gameLevel before it.
  EXPECT_FALSE(Store().HasKey("score0"));
  // Not the default, so only the first launch can bring it to game 0.
  TheGame().gameLevel = 2;
  world.Frames(2);
  for (int lv = 0; lv < 4; ++lv) {
    EXPECT_TRUE(Store().HasKey("score" + std::to_string(lv))) << lv;
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Store().GetInt("score" + std::to_string(lv), -1), 0);
  }
  EXPECT_EQ(TheGame().gameLevel, 0);
  EXPECT_EQ(Content(), (std::vector<std::string>{"UI"}));
  EXPECT_EQ(App::instance()->sceneLoader()->curScene.Name(), "UI");
  EXPECT_FALSE(App::instance()->sceneLoader()->Object().ActiveSelf()) << "overlay left up";
}

TEST_F(GameShell, LaterLaunchLeavesStoredScoresAlone) {
  EXPECT_TRUE(Store().SetInt("score0", 42));
  EXPECT_TRUE(Store().SetInt("score2", 7));
  Start();
  TheGame().gameLevel = 3;
  world.Frames(2);
  EXPECT_EQ(TheGame().GetScore(0), 42);
  EXPECT_EQ(TheGame().GetScore(2), 7);
  EXPECT_FALSE(Store().HasKey("score1")) << "only a first launch writes the scores";
  EXPECT_EQ(TheGame().GetScore(1), 0);
  EXPECT_EQ(TheGame().gameLevel, 3);
}

TEST_F(GameShell, AMissingOrDamagedFirstScoreIsNoFirstLaunch) {
  // The other bests survive whatever happened to "score0"; it reads as 0 and is not written.
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "score0 holds a text" : "score0 is missing");
    TestWorld fresh;
    engine::SettingsStore& store = *fresh.Engine().Find<engine::SettingsStore>();
    if (damaged) {
      EXPECT_TRUE(store.SetString("score0", "not a number"));
    }
    EXPECT_TRUE(store.SetInt("score1", 11));
    EXPECT_TRUE(store.SetInt("score2", 22));
    EXPECT_TRUE(store.SetInt("score3", 33));
    game::RegisterGameScenes(fresh.Engine().Scenes().Registry());
    fresh.Engine().Scenes().LoadSceneNow("Boot");
    fresh.Frames(2);
    Game& g = *App::instance()->game();
    EXPECT_EQ(g.GetScore(0), 0);
    EXPECT_EQ(g.GetScore(1), 11);
    EXPECT_EQ(g.GetScore(2), 22);
    EXPECT_EQ(g.GetScore(3), 33);
    EXPECT_EQ(store.HasKey("score0"), damaged);
    if (damaged) {
      EXPECT_EQ(store.GetString("score0", ""), "not a number");
    }
  }
}

// Moving on to another level, or restarting it, pauses nothing for good, tells the screens a level
// begins and then that its texts must be rewritten, in that order.
TEST_F(GameShell, NextLevelAndResetLevelSendTheirMessagesInOrder) {
  using Step = void (Game::*)();
  // The casts give both methods the same pointer type, so one loop can call them and compare them
  // for the trace.
  for (const Step step :
       {static_cast<Step>(&Game::NextLevel), static_cast<Step>(&Game::ResetLevel)}) {
    SCOPED_TRACE(step == static_cast<Step>(&Game::NextLevel) ? "NextLevel" : "ResetLevel");
    TestWorld fresh;
    game::RegisterGameScenes(fresh.Engine().Scenes().Registry());
    fresh.Engine().Scenes().LoadSceneNow("Boot");
    fresh.Frames(2);
    Game& g = *App::instance()->game();
    std::vector<std::string> sent;
    // One list takes all three types, so it shows their order relative to each other. The
    // callbacks are added after the start-up frames, which keeps start-up messages out.
    for (const char* type : {GameMsg::PAUSE_GAME, GameMsg::LEVEL_INIT, GameMsg::UPDATE_INFO_TEXT}) {
      g.msgManager.Add(type, game::MsgManager::Callback::From(
                                 [&sent](const GameMsg& msg) { sent.push_back(msg.type); }));
    }
    g.gameLevel = 1;
    (g.*step)();
    EXPECT_EQ(sent, (std::vector<std::string>{"pauseGame", "levelInit", "updateInfoText"}));
    // "pauseGame" announces a write of the flag, whatever its value; here the value written is
    // false.
    EXPECT_FALSE(g.IsPause());
  }
}

TEST_F(GameShell, WritingThePauseFlagAlwaysSendsOneMessage) {
  Start();
  world.Frames(1);
  RecordPauses();
  TheGame().SetIsPause(false);
  TheGame().SetIsPause(false);
  TheGame().SetIsPause(true);
  // Writing false twice counts twice: a message follows each write, not each change.
  EXPECT_EQ(pauses, 3);
  EXPECT_TRUE(TheGame().IsPause());
}

TEST_F(GameShell, GameFailedActsOncePerLevel) {
  Start();
  world.Frames(2);
  RecordPauses();
  TheGame().GameFailed();
  TheGame().GameFailed();
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(TheGame().isLeveEnd);
  EXPECT_TRUE(TheGame().IsPause());
  TheGame().CreateLevel();  // clears both flags, one more pause message
  EXPECT_FALSE(TheGame().isLeveEnd);
  EXPECT_FALSE(TheGame().IsPause());
  TheGame().GameFailed();
  // One from the first failure, one from CreateLevel and one from the new failure; the repeated
  // GameFailed added none.
  EXPECT_EQ(pauses, 3);
}

TEST_F(GameShell, CreateLevelReplacesTheContentSceneBehindTheBar) {
  Start();
  world.Frames(2);
  TheGame().gameLevel = 2;
  int inits = 0;
  TheGame().msgManager.Add(GameMsg::LEVEL_INIT,
                           game::MsgManager::Callback::From([&](const GameMsg&) { ++inits; }));
  TheGame().CreateLevel();
  EXPECT_EQ(inits, 1) << "levelInit goes out in the same frame";
  SceneLoader& loader = *App::instance()->sceneLoader();
  game::UILoader& bar = *loader.loaderUI;
  EXPECT_TRUE(loader.Object().ActiveSelf());
  EXPECT_TRUE(bar.Object().ActiveSelf());
  auto* fill = bar.m_bar->GetComponent<engine::RectTransform>();
  const float width = bar.Width();
  ASSERT_GT(width, 0.0f);
  // The fill lies one bar width to the left when empty and at x = 0 when full.
  EXPECT_NEAR(fill->Object().GetTransform().LocalPosition().x, -width, 1e-3f);

  // The bar follows the progress while activation is held, then shows full at 0.9.
  std::vector<float> positions;
  // Stops with the frame that hides the overlay, so the last position is the one the bar had when
  // the load finished; ten frames is the limit if it never hides.
  for (int i = 0; i < 10 && loader.Object().ActiveSelf(); ++i) {
    world.Frames(1);
    positions.push_back(fill->Object().GetTransform().LocalPosition().x);
  }
  EXPECT_FALSE(loader.Object().ActiveSelf()) << "overlay still up after the load";
  EXPECT_EQ(Content(), (std::vector<std::string>{"Game2"}));
  // The loop below compares neighbours and would check nothing with fewer than two positions.
  ASSERT_GE(positions.size(), 2u);
  for (std::size_t i = 1; i < positions.size(); ++i)
    EXPECT_GE(positions[i], positions[i - 1]);
  EXPECT_NEAR(positions.back(), 0.0f, 1e-3f) << "full bar when activation is allowed";

  // Replay: the same scene is unloaded and loaded afresh.
  engine::Scene* first = world.Engine().Scenes().FindSceneByName("Game2");
  // Copied now, because the replay unloads the scene `first` points to.
  const int firstId = first->Id();
  TheGame().CreateLevel();
  world.Frames(8);
  engine::Scene* second = world.Engine().Scenes().FindSceneByName("Game2");
  ASSERT_NE(second, nullptr);
  // The name is the same after a replay, so only the id shows that the scene was built anew.
  EXPECT_NE(second->Id(), firstId);
  EXPECT_EQ(Content(), (std::vector<std::string>{"Game2"}));
}

TEST_F(GameShell, SynchronousLoadShowsAFullBarUntilTheSceneIsIn) {
  Start();
  world.Frames(2);
  SceneLoader& loader = *App::instance()->sceneLoader();
  // Unlike CreateLevel, this starts with the bar already full, and one frame is enough to finish.
  loader.Load("Game3");
  auto* fill = loader.loaderUI->m_bar->GetComponent<engine::RectTransform>();
  EXPECT_NEAR(fill->Object().GetTransform().LocalPosition().x, 0.0f, 1e-3f);
  EXPECT_TRUE(loader.Object().ActiveSelf());
  world.Frames(1);
  EXPECT_FALSE(loader.Object().ActiveSelf());
  EXPECT_EQ(Content(), (std::vector<std::string>{"Game3"}));
}

TEST_F(GameShell, AnUnknownSceneNameKeepsTheCurrentSceneAndNoOverlay) {
  Start();
  world.Frames(2);
  SceneLoader& loader = *App::instance()->sceneLoader();
  engine::LogCapture log;
  loader.Load("Game9");
  world.Frames(3);
  // Covers the other way in, asynchronous and additive. Each of the two refusals logs once, hence
  // the count of 2 below.
  loader.LoadAsync("NoSuchScene", engine::LoadMode::Additive);
  world.Frames(3);
  EXPECT_EQ(Content(), (std::vector<std::string>{"UI"}));
  EXPECT_EQ(loader.curScene.Name(), "UI");
  EXPECT_FALSE(loader.Object().ActiveSelf()) << "overlay left up";
  EXPECT_EQ(log.Count("there is no scene named"), 2u);
  // A good name afterwards still loads.
  loader.Load("Game3");
  world.Frames(2);
  EXPECT_EQ(Content(), (std::vector<std::string>{"Game3"}));
}

TEST_F(GameShell, ProgressIsClampedOntoTheBar) {
  Start();
  world.Frames(2);
  game::UILoader& bar = *App::instance()->sceneLoader()->loaderUI;
  auto& t = bar.m_bar->GetTransform();
  const float w = bar.Width();
  struct Case {
    float progress, x;
  };
  // With progress p held within 0 to 1, the fill sits at (p - 1) * w: 0.5 gives -w / 2, -0.2
  // counts as 0 and 1.5 as 1.
  for (const Case& c : {Case{-0.2f, -w}, Case{1.5f, 0.0f}, Case{0.5f, -w / 2}, Case{0.0f, -w}}) {
    bar.SetProgress(c.progress);
    EXPECT_NEAR(t.LocalPosition().x, c.x, 1e-3f) << c.progress;
  }
}

TEST_F(GameShell, LogAppendsToTheDiagnosticText) {
  Start();
  world.Frames(1);
  App::instance()->Log("==rad show");
  ASSERT_TRUE(App::instance()->text);
  const std::string& shown = App::instance()->text->text;
  // Only the end is compared, since the text may already hold earlier lines.
  EXPECT_EQ(shown.substr(shown.size() - std::string("\n==rad show").size()), "\n==rad show");
}

// The diagnostic lines are kept in every run but shown only where diagnostics are, with the debug
// overlay: a player never has "==rad show" over the coin counter and every scene after it.
TEST_F(GameShell, TheDiagnosticTextIsShownOnlyWithTheDebugOverlay) {
  for (const char* overlay : {"", "1", "0"}) {
    SCOPED_TRACE(std::string("BOSSDASH_DEBUG_OVERLAY='") + overlay + "'");
    ::setenv("BOSSDASH_DEBUG_OVERLAY", overlay, 1);
    TestWorld fresh;
    game::RegisterGameScenes(fresh.Engine().Scenes().Registry());
    fresh.Engine().Scenes().LoadSceneNow("Boot");
    fresh.Frames(2);
    App::instance()->Log("==rad show");
    ::unsetenv("BOSSDASH_DEBUG_OVERLAY");
    const engine::Text* text = App::instance()->text.Get();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text.find("==rad show"), std::string::npos) << "the line is still kept";
    EXPECT_EQ(text->Object().ActiveInHierarchy(), std::string_view(overlay) == "1");
  }
}

TEST_F(GameShell, RecordBestKeepsTheHigherScoreCutToAWholeNumber) {
  Start();
  world.Frames(2);
  struct Case {
    float levelScore;
    int stored, best;
  };
  for (const Case& c : {Case{12.9f, 12, 12}, Case{13.2f, 12, 13}, Case{11.5f, 12, 12},
                        Case{7.99f, 0, 7}, Case{0.0f, 0, 0}, Case{3e9f, 5, 2147483647}}) {
    EXPECT_TRUE(TheGame().SetScore(1, c.stored));
    TheGame().levelScore = c.levelScore;
    EXPECT_EQ(TheGame().RecordBest(1), c.best) << c.levelScore;
    EXPECT_EQ(TheGame().GetScore(1), c.best) << c.levelScore;
  }
}

TEST_F(GameShell, SetScoreSaysTrueOnlyOnceTheFileHoldsTheBest) {
  Start();
  world.Frames(2);
  EXPECT_TRUE(TheGame().SetScore(2, 4));
  // Another program holds the write lock: the best waits in the store, shown but not kept yet.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Store().File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(TheGame().SetScore(2, 6)) << "a best that waits is not reported as stored";
  EXPECT_EQ(TheGame().GetScore(2), 6);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(TheGame().SetScore(2, 8));
  EXPECT_EQ(TheGame().GetScore(2), 8);
}

TEST_F(GameShell, ABestTheLockedFileCannotTakeIsShownAndWrittenOnALaterFrame) {
  Start();
  world.Frames(2);
  ASSERT_TRUE(Store().SetInt("score2", 4));
  // Another program (a second copy of the game, the sqlite3 tool) holds the write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Store().File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto fileBest = [&] {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(other, "SELECT value FROM settings WHERE key = 'score2'", -1, &stmt,
                       nullptr);
    const int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
  };

  TheGame().levelScore = 9.5f;
  EXPECT_EQ(TheGame().RecordBest(2), 9) << "the failed screen shows the best that waits";
  EXPECT_EQ(TheGame().GetScore(2), 9);
  world.Frames(3);
  EXPECT_EQ(fileBest(), 4);
  EXPECT_TRUE(Store().HasPending());

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int frame = 0; frame < 120 && Store().HasPending(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    world.Frames(1);
  }
  EXPECT_FALSE(Store().HasPending());
  EXPECT_EQ(fileBest(), 9) << "the frames wrote the best once the lock was gone";
  sqlite3_close(other);
}

TEST(AppLanguage, DeviceCodesThatMeanChinese) {
  struct Case {
    const char* code;
    bool chinese;
  };
  // Case and whatever follows "zh" make no difference, but one shared letter is not enough: "zu"
  // is not Chinese.
  for (const Case& c :
       {Case{"zh", true}, Case{"zh-Hans", true}, Case{"zh-Hant", true}, Case{"zh_CN.UTF-8", true},
        Case{"zh_TW", true}, Case{"ZH-hk", true}, Case{"en", false}, Case{"ja", false},
        Case{"", false}, Case{"zu", false}, Case{"en_US.UTF-8", false}}) {
    EXPECT_EQ(App::IsChineseLanguageCode(c.code), c.chinese) << c.code;
  }
}

}  // namespace
}  // namespace gametest
