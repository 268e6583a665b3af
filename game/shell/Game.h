#pragma once
// Game: the game controller of the start-up scene. It signs in at launch, writes the first best
// scores, loads the title scene, starts and ends the levels of the four mini-games, owns the
// message bus and the pause flag, and keeps best scores. The ad service, analytics and the review
// it reaches through the GameHooks the boot layer provides.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "game/shell/LevelResult.h"
#include "game/shell/MsgManager.h"

namespace game {

class GameHooks;
class Level;
class Level1;
class Level2;
class Level3;

class Game : public engine::SceneScript {
  ENGINE_UNIQUE_COMPONENT(Game)
  ENGINE_FIELDS
 public:
  Game() = default;
  Game(const Game&) = delete;

  // Index of the selected mini-game, 0..3.
  int gameLevel = 0;
  // Score of the level in progress.
  float levelScore = 0.0f;
  // The level script of the loaded game scene; reads as absent once that scene is gone.
  engine::Ref<Level> level;
  engine::Ref<Level1> level1;
  engine::Ref<Level2> level2;
  engine::Ref<Level3> level3;
  // The message bus; made with the controller, never replaced.
  MsgManager msgManager;

  bool IsPause() const { return isPause; }
  // Sets the flag and sends "pauseGame", also when the value does not change.
  void SetIsPause(bool value);

  void CreateLevel();
  void NextLevel();
  void ResetLevel();
  // Ends the level in progress once; later calls in the same level do nothing.
  void GameFailed();

  int GetScore(int lv) const;
  // Stores `score` as the best of game `lv`. True once the store holds it (as SettingsStore::SetInt
  // says); false when it waits for the file or was not taken, so a caller never shows it as kept.
  [[nodiscard]] bool SetScore(int lv, int score);
  // The end of a failed level: when levelScore beats the stored best of game `lv`, the best
  // becomes levelScore cut to a whole number, stored (never lowering a best another copy of the
  // game stored meanwhile) and posted to that game's leaderboard. Returns the best the store
  // holds after that.
  int RecordBest(int lv);
  // RecordBest, and what the failed screen shows of it: this run's score and whether the stored
  // best rose.
  LevelResult RecordResult(int lv);
  // Posts to a leaderboard, only on Android and iOS with a signed-in player.
  void ReportScore(long long score, const std::string& leaderboardID);
  // Opens the leaderboard screen, only on Android and iOS.
  void ShowLeaderboard();
  // Starts the in-app review flow (the InAppReview script on this object, through the hooks).
  void ShowReview();
  // Starts analytics and the ad service through the hooks; fits the iOS bridge's tracking-answer
  // event.
  void InitNative(bool isAuthorized);

  bool isPause = false;
  bool isLeveEnd = false;
  // The player left for a platform screen (leaderboard, review) and has not come back yet.
  bool isShowNativeView = false;

  template <class V>
  void Fields(V& v) {
    v("gameLevel", gameLevel);
    v("levelScore", levelScore);
    v("isPause", isPause);
    v("isLeveEnd", isLeveEnd);
    v("isShowNativeView", isShowNativeView);
    // The levels register themselves in level..level3 while they run; a Game is never cloned,
    // so those references are left out here.
  }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void Tick() override;
  void OnAppSuspend(bool paused) override;

 private:
  GameHooks* Hooks() const;
  bool IsPhonePlatform() const;
  void Authenticate();
  void InitGame();
};

}  // namespace game
