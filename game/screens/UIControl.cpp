/*
 * Copies the level score from the game controller into the text element, on beginning, on every
 * tick and on each UPDATE_INFO_TEXT message. The controller is looked up once, on creation, and
 * the message subscription lasts while the component is active. Without a controller or a text
 * element the update does nothing, so the text keeps its content.
 */
#include "game/screens/UIControl.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/screens/ScoreText.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"
#include "game/shell/SceneLoader.h"

namespace game {

void UIControl::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
  if (!game)
    engine::Log::Warning("UIControl: no game controller; the score stays as it is");
}

void UIControl::OnActivate() {
  if (Game* g = game.Get()) {
    g->msgManager.Add(GameMsg::UPDATE_INFO_TEXT,
                      MsgManager::Callback::Bind<&UIControl::OnUpdateInfoText>(this));
  }
}

void UIControl::OnDeactivate() {
  if (Game* g = game.Get()) {
    // Binds the same method and object as OnActivate did, so that the removal names the callback
    // that was added.
    g->msgManager.Remove(GameMsg::UPDATE_INFO_TEXT,
                         MsgManager::Callback::Bind<&UIControl::OnUpdateInfoText>(this));
  }
}

void UIControl::OnBegin() {
  UpdateText();
}

void UIControl::Tick() {
  UpdateText();
}

void UIControl::OnUpdateInfoText(const GameMsg& msg) {
  (void)msg;
  UpdateText();
}

void UIControl::UpdateText() {
  const Game* g = game.Get();
  engine::Text* text = m_scoreText.Get();
  if (!g || !text)
    return;
  // A score out of range is still written after the warning: with the unit "m", not-a-number shows
  // as "0m" and positive infinity as "2147483647m".
  if (!IsShowableScore(g->levelScore))
    badScoreLog.Warning("UIControl: level score " + std::to_string(g->levelScore) +
                        " cannot be shown; showing the nearest whole number");
  text->text = ScoreText(TruncatedScore(g->levelScore), scoreUnit);
}

void UIControl::BackTitle() {
  // The app itself may be missing, so it is tested before its loader is asked for.
  SceneLoader* loader = App::instance() ? App::instance()->sceneLoader() : nullptr;
  if (!loader) {
    engine::Log::Warning("UIControl: no scene loader; cannot go back to the title");
    return;
  }
  loader->Load("UI");
}

std::optional<std::string> UIControl::ScoreTextShown() const {
  if (const engine::Text* text = m_scoreText.Get())
    return text->text;
  // Keeps a missing text element distinct from one that shows an empty string.
  return std::nullopt;
}

ENGINE_FIELDS_OF(UIControl)

}  // namespace game
