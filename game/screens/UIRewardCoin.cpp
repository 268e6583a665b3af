#include "game/screens/UIRewardCoin.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UICoinFlyAnim.h"
#include "game/screens/UIInfos.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {

void UIRewardCoin::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
}

void UIRewardCoin::OnActivate() {
  if (Game* g = game.Get()) {
    g->msgManager.Add(GameMsg::BACK_TITLE_UI,
                      MsgManager::Callback::Bind<&UIRewardCoin::OnBackTitle>(this));
  }
}

void UIRewardCoin::OnDeactivate() {
  if (Game* g = game.Get()) {
    g->msgManager.Remove(GameMsg::BACK_TITLE_UI,
                         MsgManager::Callback::Bind<&UIRewardCoin::OnBackTitle>(this));
  }
  // Closed while the coins still fly: they go with the offer, and so does their Close, or the
  // next opening would play them again with no ad watched and close itself.
  if (UICoinFlyAnim* coins = m_coinFlyUI.Get())
    coins->Stop();
}

void UIRewardCoin::RequestReward() {
  auto* services = GetEngine().Find<ScreenServices>();
  if (!services) {
    engine::Log::Info("UIRewardCoin: no ad service; the reward cannot be watched");
    return;
  }
  // The callback may run after the offer is gone, so it holds a Ref and looks the offer up again
  // instead of keeping a bare pointer.
  engine::Ref<UIRewardCoin> self = this;
  services->ShowRewardAd(engine::Callback<void()>::From([self] {
    if (UIRewardCoin* offer = self.Get())
      offer->OnReward();
  }));
}

void UIRewardCoin::OnReward() {
  UICoinFlyAnim* coins = m_coinFlyUI.Get();
  if (!coins) {
    // Close is otherwise reached through the callback given to Play, so with no coins it is called
    // here.
    Close();
    return;
  }
  // Without a counter no target is set here, but the coins still play.
  if (const engine::SceneObject* counter = m_coinInfo.Get()) {
    const engine::Vec3 p = counter->GetTransform().Position();
    coins->SetTargetPos({p.x, p.y});
  }
  coins->Play(UICoinFlyAnim::Action::Bind<&UIRewardCoin::Close>(this));
}

void UIRewardCoin::Close() {
  Object().SetActive(false);
}

void UIRewardCoin::OnBackTitle(const GameMsg&) {
  Close();
}

ENGINE_FIELDS_OF(UIRewardCoin)

}  // namespace game
