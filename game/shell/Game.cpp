#include "game/shell/Game.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StateWriter.h"
#include "engine/device/Device.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/GameServices.h"
#include "game/shell/App.h"
#include "game/shell/GameHooks.h"
#include "game/shell/GameSettings.h"
#include "game/shell/SceneLoader.h"

namespace game {
namespace {
std::string ScoreKey(int lv) {
  return "score" + std::to_string(lv);
}

// A score cut towards zero; one past the int range (never reached in play) stays the largest int,
// and one that is not a number counts as 0.
int WholeScore(float score) {
  constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
  if (!(score > 0.0f))
    return score < 0.0f ? static_cast<int>(std::max(score, -kLargest)) : 0;
  return score >= kLargest ? std::numeric_limits<int>::max() : static_cast<int>(score);
}
}  // namespace

void Game::OnCreate() {
  // The state dump shows the controller under "game".
  if (auto* sections = GetEngine().Find<engine::StateSections>()) {
    // The section may be written after the controller is gone; the Ref then reads as absent and
    // nothing is published, where a captured raw pointer would dangle.
    engine::Ref<Game> self = this;
    sections->Register("game", [self](engine::StateWriter& out) {
      if (const Game* g = self.Get())
        g->PublishFields(out);
    });
  }
}

ENGINE_FIELDS_OF(Game)

void Game::OnBegin() {
  Authenticate();
  InitGame();
  InitNative(true);
}

void Game::InitNative(bool isAuthorized) {
  if (GameHooks* hooks = Hooks())
    hooks->Launched(*this, isAuthorized);
}

void Game::Tick() {
  if (GameHooks* hooks = Hooks())
    hooks->Frame(*this);
  // A best the settings file could not take yet (another copy of the game writing, a full disk)
  // waits in the store; it is written as soon as the file takes it.
  if (auto* store = GetEngine().Find<engine::SettingsStore>())
    store->RetryPending();
}

GameHooks* Game::Hooks() const {
  return GetEngine().Find<GameHooks>();
}

bool Game::IsPhonePlatform() const {
  const auto* device = GetEngine().Find<engine::Device>();
  return device && device->IsPhone();
}

void Game::Authenticate() {
  auto* services = GetEngine().Find<engine::GameServices>();
  if (!services)
    return;
  services->Activate();
  // The result of the sign-in is not used and a failure is not retried.
  if (IsPhonePlatform())
    services->SignIn([](bool) {});
}

void Game::InitGame() {
  // Only a store without any best score is a first launch. A single damaged or unreadable score
  // must not pass for one: writing the first scores then would put 0 over the other three bests.
  auto* store = GetEngine().Find<engine::SettingsStore>();
  bool anyScore = false;
  for (int lv = 0; lv < 4 && store; ++lv)
    anyScore = anyScore || store->HasKey(ScoreKey(lv));
  if (store && !anyScore) {
    gameLevel = 0;
    // Raised to 0 rather than set: a second copy of the game starting on the same folder may have
    // stored a best meanwhile, and a write that waits for the file must not put 0 over it later.
    for (int lv = 0; lv < 4; ++lv) {
      if (!store->RaiseInt(ScoreKey(lv), 0))
        engine::Log::Info("Game: the first best of game " + std::to_string(lv) +
                          " is not in the settings file yet");
    }
  }
  if (SceneLoader* loader = App::instance() ? App::instance()->sceneLoader() : nullptr) {
    loader->Load("UI");
  }
}

void Game::SetIsPause(bool value) {
  // The flag changes before the message goes out: listeners get no payload and must read IsPause()
  // for the new value.
  isPause = value;
  msgManager.Send(GameMsg(GameMsg::PAUSE_GAME));
}

void Game::CreateLevel() {
  isLeveEnd = false;
  SetIsPause(false);
  if (SceneLoader* loader = App::instance() ? App::instance()->sceneLoader() : nullptr) {
    loader->LoadAsync("Game" + std::to_string(gameLevel), engine::LoadMode::Additive);
  }
  msgManager.Send(GameMsg(GameMsg::LEVEL_INIT));
  // The interstitial's preload and the level's event come after "levelInit", which nobody on the
  // bus answers: through the hooks, not the bus.
  if (GameHooks* hooks = Hooks())
    hooks->LevelStarted(*this);
}

void Game::NextLevel() {
  CreateLevel();
  msgManager.Send(GameMsg(GameMsg::UPDATE_INFO_TEXT));
}

void Game::ResetLevel() {
  CreateLevel();
  msgManager.Send(GameMsg(GameMsg::UPDATE_INFO_TEXT));
}

void Game::GameFailed() {
  if (isLeveEnd)
    return;
  isLeveEnd = true;
  // Only pauses and marks the end; the best score is stored by a separate call to RecordBest.
  SetIsPause(true);
}

int Game::GetScore(int lv) const {
  const auto* store = GetEngine().Find<engine::SettingsStore>();
  return store ? store->GetInt(ScoreKey(lv), 0) : 0;
}

bool Game::SetScore(int lv, int score) {
  auto* store = GetEngine().Find<engine::SettingsStore>();
  if (!store) {
    engine::Log::Warning("Game: no settings store; the best of game " + std::to_string(lv) +
                         " is not stored");
    return false;
  }
  return store->SetInt(ScoreKey(lv), score);
}

int Game::RecordBest(int lv) {
  int best = GetScore(lv);
  if (levelScore > static_cast<float>(best)) {
    best = WholeScore(levelScore);
    auto* store = GetEngine().Find<engine::SettingsStore>();
    // Raised, never set: another copy of the game may have stored a higher best meanwhile. A
    // best the file cannot take now waits in the store, which shows it.
    if (store && !store->RaiseInt(ScoreKey(lv), best))
      engine::Log::Info("Game: the best of game " + std::to_string(lv) +
                        " is not in the settings file yet");
    ReportScore(best, GameSettings::LeaderboardFor(lv));
    // What the failed screen shows is what the store holds or is about to write, no more.
    if (store)
      best = GetScore(lv);
  }
  return best;
}

LevelResult Game::RecordResult(int lv) {
  const int before = GetScore(lv);
  LevelResult result;
  result.best = RecordBest(lv);
  result.run = WholeScore(levelScore);
  // This run's own best: not when another copy of the game stored a higher one meanwhile.
  result.newBest = result.run > before && result.run == result.best;
  return result;
}

void Game::ReportScore(long long score, const std::string& leaderboardID) {
  auto* services = GetEngine().Find<engine::GameServices>();
  // The sign-in result was discarded in Authenticate, so the state is asked here. A score that
  // cannot be posted now is dropped, not queued.
  if (!services || !IsPhonePlatform() || !services->IsSignedIn())
    return;
  services->ReportScore(score, leaderboardID, [](bool) {});
}

void Game::ShowLeaderboard() {
  if (!IsPhonePlatform())
    return;
  // Set only after the platform check: with no screen opened, the flag would swallow the next
  // ordinary suspend in OnAppSuspend.
  isShowNativeView = true;
  if (auto* services = GetEngine().Find<engine::GameServices>())
    services->ShowLeaderboards();
}

void Game::ShowReview() {
  isShowNativeView = true;
  if (GameHooks* hooks = Hooks()) {
    hooks->ReviewRequested(*this);
  } else {
    engine::Log::Warning("Game: no hooks into the platform's services, no review shown");
  }
}

void Game::OnAppSuspend(bool paused) {
  if (isShowNativeView) {
    if (!paused)
      isShowNativeView = false;
    return;
  }
  if (GameHooks* hooks = Hooks())
    hooks->AppSuspended(*this, paused);
}

}  // namespace game
