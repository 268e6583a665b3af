#include "game/screens/UITitle.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/screens/ScoreText.h"
#include "game/screens/ScreenServices.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {

void UITitle::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
  if (Game* g = game.Get()) {
    g->SetIsPause(false);
  } else {
    engine::Log::Warning("UITitle: no game controller; the cards cannot start a game");
  }
}

void UITitle::OnActivate() {
  UpdateTexts();
  if (Game* g = game.Get()) {
    g->msgManager.Add(GameMsg::UPDATE_INFO_TEXT,
                      MsgManager::Callback::Bind<&UITitle::OnUpdateInfoText>(this));
  }
}

void UITitle::OnDeactivate() {
  // Must name the same message and method as the Add in OnActivate, or the subscription would
  // outlive the active screen.
  if (Game* g = game.Get()) {
    g->msgManager.Remove(GameMsg::UPDATE_INFO_TEXT,
                         MsgManager::Callback::Bind<&UITitle::OnUpdateInfoText>(this));
  }
}

void UITitle::OnUpdateInfoText(const GameMsg& msg) {
  (void)msg;
  UpdateTexts();
}

void UITitle::UpdateTexts() {
  const Game* g = game.Get();
  if (!g)
    return;
  // The two chase games count metres; basketball and muscle count hits and mass.
  const struct {
    engine::Text* text;
    const char* unit;
  } scores[GAME_COUNT] = {{m_scoreText0.Get(), "m"},
                          {m_scoreText1.Get(), "m"},
                          {m_scoreText2.Get(), ""},
                          {m_scoreText3.Get(), ""}};
  for (int lv = 0; lv < GAME_COUNT; ++lv) {
    if (engine::Text* text = scores[lv].text)
      text->text = ScoreText(g->GetScore(lv), scores[lv].unit);
  }
}

void UITitle::Tick() {
  if (scrollDir == 0)
    return;
  engine::ScrollRect* scroll = m_scrollRect.Get();
  if (!scroll)
    return;
  const float p = scroll->NormalizedPosition();
  // Position 0 is the left end and 1 the right. Direction -1 at position 0.4 sets a velocity of
  // -1000 each frame; at 1 it sets none, so a held arrow stops pushing there.
  if ((p < 1.0f && scrollDir < 0) || (p > 0.0f && scrollDir > 0))
    scroll->SetVelocity({static_cast<float>(scrollDir) * SCROLL_SPEED, 0.0f});
}

void UITitle::SelectGame(int i) {
  Game* g = game.Get();
  if (!g)
    return;
  if (i < 0 || i >= GAME_COUNT) {
    engine::Log::Warning("UITitle: there is no game " + std::to_string(i));
    return;
  }
  // CreateLevel takes no argument, so the index has to be stored first.
  g->gameLevel = i;
  g->CreateLevel();
}

void UITitle::OpenLeaderboard() {
  if (Game* g = game.Get())
    g->ShowLeaderboard();
}

void UITitle::OpenBestScores() {
  if (auto* services = GetEngine().Find<ScreenServices>()) {
    services->ShowBestScores();
  } else {
    engine::Log::Warning("UITitle: no screen services, no best scores shown");
  }
}

void UITitle::ShowSettingsUI() {
  if (engine::SceneObject* settings = m_settingsUI.Get())
    settings->SetActive(true);
}

void UITitle::OnScrollViewDown(int dirX) {
  // Only the sign matters: the arrows scroll at one speed.
  scrollDir = dirX < 0 ? -1 : (dirX > 0 ? 1 : 0);
}

void UITitle::OnScrollViewUp() {
  scrollDir = 0;
}

std::vector<std::string> UITitle::ScoreTexts() const {
  std::vector<std::string> texts;
  for (const auto* text :
       {m_scoreText0.Get(), m_scoreText1.Get(), m_scoreText2.Get(), m_scoreText3.Get()}) {
    // A missing text still adds an empty string, which keeps each entry at its game's index.
    texts.push_back(text ? text->text : std::string());
  }
  return texts;
}

std::optional<float> UITitle::ScrollPosition() const {
  if (const engine::ScrollRect* scroll = m_scrollRect.Get())
    return scroll->NormalizedPosition();
  return std::nullopt;
}

ENGINE_FIELDS_OF(UITitle)

}  // namespace game
