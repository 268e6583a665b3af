/*
 * Keeps a handler for the coin text message registered only while the panel is active; the handler
 * ignores what it receives, so the text stays as it is.
 */
#include "game/screens/UIInfos.h"

#include "engine/core/ComponentFields.h"
#include "engine/ui/Text.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {

void UIInfos::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
}

void UIInfos::OnActivate() {
  if (Game* g = game.Get()) {
    g->msgManager.Add(GameMsg::UPDATE_INFO_TEXT,
                      MsgManager::Callback::Bind<&UIInfos::OnUpdateInfoText>(this));
  }
}

void UIInfos::OnDeactivate() {
  if (Game* g = game.Get()) {
    // Names the same method and object as the Add in OnActivate, to take out that registration.
    g->msgManager.Remove(GameMsg::UPDATE_INFO_TEXT,
                         MsgManager::Callback::Bind<&UIInfos::OnUpdateInfoText>(this));
  }
}

void UIInfos::OnUpdateInfoText(const GameMsg& msg) {
  // Nothing counts coins yet, so the shown count has nothing to follow.
  (void)msg;
}

ENGINE_FIELDS_OF(UIInfos)

}  // namespace game
