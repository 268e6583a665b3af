/*
 * Holds the game paused from the offer's activation until Close, which the close button, a granted
 * ad and the back-to-title message all reach. Hiding the offer has to go through Close, because
 * OnDeactivate only removes the message handler and does not clear the pause.
 */
#include "game/screens/UIRewardTime.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/screens/ScreenServices.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {

void UIRewardTime::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
}

void UIRewardTime::OnActivate() {
  if (Game* g = game.Get()) {
    g->SetIsPause(true);
    g->msgManager.Add(GameMsg::BACK_TITLE_UI,
                      MsgManager::Callback::Bind<&UIRewardTime::OnBackTitle>(this));
  }
}

void UIRewardTime::OnDeactivate() {
  if (Game* g = game.Get()) {
    g->msgManager.Remove(GameMsg::BACK_TITLE_UI,
                         MsgManager::Callback::Bind<&UIRewardTime::OnBackTitle>(this));
  }
}

void UIRewardTime::RequestReward() {
  auto* services = GetEngine().Find<ScreenServices>();
  if (!services) {
    engine::Log::Info("UIRewardTime: no ad service; the reward cannot be watched");
    return;
  }
  // Held as a Ref so that an ad finishing after the offer is gone finds nothing to close.
  engine::Ref<UIRewardTime> self = this;
  services->ShowRewardAd(engine::Callback<void()>::From([self] {
    if (UIRewardTime* offer = self.Get())
      offer->Close();
  }));
}

void UIRewardTime::Close() {
  Object().SetActive(false);
  // With no game controller the offer still closes; there is just no pause to clear.
  if (Game* g = game.Get())
    g->SetIsPause(false);
}

void UIRewardTime::OnBackTitle(const GameMsg&) {
  Close();
}

ENGINE_FIELDS_OF(UIRewardTime)

}  // namespace game
