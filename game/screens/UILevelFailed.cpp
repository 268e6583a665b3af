#include "game/screens/UILevelFailed.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/screens/ScoreText.h"
#include "game/screens/ScreenServices.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/SceneLoader.h"

namespace game {

void UILevelFailed::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
  if (!game)
    engine::Log::Warning("UILevelFailed: no game controller; its buttons do nothing");
}

void UILevelFailed::OnActivate() {
  if (engine::Text* text = m_bestScoreText.Get())
    text->text = ScoreText(score, scoreUnit);
  if (engine::Text* text = m_runScoreText.Get())
    text->text = ScoreText(runScore, scoreUnit);
  if (engine::SceneObject* mark = m_newBestMark.Get())
    mark->SetActive(isNewBest);
  if (isNewBest && m_newBestSound)
    AudioManager::PlayEffectAtCamera(GetEngine(), m_newBestSound);
  engine::Log::Info("UILevelFailed: score unit '" + scoreUnit + "'");
  ShowNextGameLabel(game ? game->gameLevel : -1);
  AskForReviewOrInterstitial();
}

// The label stands for the destination, not the current game: game 1 shows m_SpyonText because
// NextGame leads from it to game 0, and game 0 shows m_runText because it leads to game 1.
void UILevelFailed::ShowNextGameLabel(int gameLevel) {
  if (engine::SceneObject* label = m_SpyonText.Get())
    label->SetActive(gameLevel == 1);
  if (engine::SceneObject* label = m_runText.Get())
    label->SetActive(gameLevel == 0);
  if (engine::SceneObject* label = m_backText.Get())
    label->SetActive(gameLevel == 2 || gameLevel == 3);
}

void UILevelFailed::AskForReviewOrInterstitial() {
  auto* store = GetEngine().Find<engine::SettingsStore>();
  if (!store) {
    engine::Log::Warning("UILevelFailed: no settings store; no review or interstitial asked for");
    return;
  }
  const int n = store->GetInt(RATE_KEY, 1);
  auto* services = GetEngine().Find<ScreenServices>();
  if (std::find(std::begin(REVIEW_AT), std::end(REVIEW_AT), n) != std::end(REVIEW_AT)) {
    if (services) {
      services->ShowReview();
    } else {
      engine::Log::Info("UILevelFailed: no review service; review request " + std::to_string(n) +
                        " dropped");
    }
  } else if (services) {
    services->ShowInterstitial(INTERSTITIAL_MIN_GAP);
  } else {
    engine::Log::Info("UILevelFailed: no ad service; interstitial request dropped");
  }
  // Counted whatever the services did, so the review showings stay at the same failures.
  if (n < std::numeric_limits<int>::max() && !store->SetInt(RATE_KEY, n + 1))
    engine::Log::Info("UILevelFailed: the failure count is not in the settings file yet");
}

void UILevelFailed::Replay() {
  if (Game* g = game.Get())
    g->CreateLevel();
}

void UILevelFailed::NextGame() {
  Game* g = game.Get();
  if (!g)
    return;
  switch (g->gameLevel) {
    case 0:
      g->gameLevel = 1;
      g->CreateLevel();
      return;
    case 1:
      g->gameLevel = 0;
      g->CreateLevel();
      return;
    default:
      // Games 2 and 3 arrive here, as would any value other than 0 and 1.
      if (SceneLoader* loader = App::instance() ? App::instance()->sceneLoader() : nullptr) {
        loader->Load("UI");
      } else {
        engine::Log::Warning("UILevelFailed: no scene loader; cannot go back to the title");
      }
      return;
  }
}

void UILevelFailed::ShowResult(const LevelResult& result) {
  score = result.best;
  runScore = result.run;
  isNewBest = result.newBest;
  Object().SetActive(true);
}

void UILevelFailed::ShowLevelEnd(int lv, const LevelResult& result, UILevelFailed* screen) {
  if (screen) {
    screen->ShowResult(result);
  } else {
    engine::Log::Error("game " + std::to_string(lv) +
                       ": no level-failed screen to show the best score " +
                       std::to_string(result.best));
  }
}

namespace {
engine::TimedTask ShowAfter(float delay, int lv, LevelResult result,
                            engine::Ref<UILevelFailed> screen) {
  co_await engine::Wait(delay);
  UILevelFailed::ShowLevelEnd(lv, result, screen.Get());
}
}  // namespace

void UILevelFailed::FailLevel(engine::SceneScript& level, Game& game, int lv, float delay,
                              engine::Ref<UILevelFailed> screen, std::optional<LevelResult> kept) {
  game.GameFailed();
  const LevelResult result = kept ? *kept : game.RecordResult(lv);
  level.StartTask(ShowAfter(delay, lv, result, std::move(screen)));
}

void UILevelFailed::Leaderboard() {
  if (Game* g = game.Get())
    g->ShowLeaderboard();
}

void UILevelFailed::BestScores() {
  if (auto* services = GetEngine().Find<ScreenServices>()) {
    services->ShowBestScores();
  } else {
    engine::Log::Warning("UILevelFailed: no screen services, no best scores shown");
  }
}

std::optional<std::string> UILevelFailed::TextShown(const engine::Ref<engine::Text>& text) {
  if (const engine::Text* shown = text.Get())
    return shown->text;
  return std::nullopt;
}

ENGINE_FIELDS_OF(UILevelFailed)

}  // namespace game
