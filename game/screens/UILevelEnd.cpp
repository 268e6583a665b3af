#include "game/screens/UILevelEnd.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/screens/Rewarder.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UICoinFlyAnim.h"
#include "game/shell/App.h"
#include "game/shell/Game.h"

namespace game {

void UILevelEnd::OnCreate() {
  if (App* app = App::instance())
    game = app->game();
  if (!game)
    engine::Log::Warning("UILevelEnd: no game controller; restarting does nothing");
}

bool UILevelEnd::AsksForRating(int gameLevel) {
  // The test for above 0 keeps negatives out, as -20 % 20 is 0 too. So 20 and 40 pass, while 21
  // fails, as does the -1 that Init passes when there is no game.
  return gameLevel == 0 || gameLevel == 3 || gameLevel == 6 ||
         (gameLevel > 0 && gameLevel % 20 == 0);
}

void UILevelEnd::Init() {
  if (UICoinFlyAnim* coins = m_coinFlyUI.Get())
    coins->Object().SetActive(false);
  if (engine::SceneObject* title = m_winTitle.Get())
    title->SetActive(m_type == Types::LevelComplete);
  if (engine::SceneObject* title = m_failedTitle.Get())
    title->SetActive(m_type == Types::LevelFailed);
  auto* services = GetEngine().Find<ScreenServices>();
  if (!services) {
    engine::Log::Info("UILevelEnd: no ad service; interstitial request dropped");
    // The titles are already set here, so a missing service costs only the ad and the rating page.
    return;
  }
  services->ShowInterstitial(INTERSTITIAL_MIN_GAP);
  if (m_type == Types::LevelComplete && AsksForRating(game ? game->gameLevel : -1))
    services->OpenRatingPage();
}

void UILevelEnd::RequestReward() {
  if (Rewarder* rewarder = m_rewarder.Get())
    rewarder->SetIsPause(true);
  auto* services = GetEngine().Find<ScreenServices>();
  if (!services) {
    engine::Log::Info("UILevelEnd: no ad service; the reward cannot be watched");
    return;
  }
  // The ad may pay after this screen is gone (its scene unloaded): then nobody is left to pay.
  engine::Ref<UILevelEnd> self = this;
  services->ShowRewardAd(engine::Callback<void()>::From([self] {
    if (UILevelEnd* screen = self.Get())
      screen->OnReward();
  }));
}

void UILevelEnd::OnReward() {
  UICoinFlyAnim* coins = m_coinFlyUI.Get();
  if (!coins) {
    // Restart normally runs as the callback given to Play; with no coins to fly, it has to be
    // called directly or the screen would stay open.
    Restart();
    return;
  }
  if (const engine::SceneObject* counter = m_coinInfo.Get()) {
    const engine::Vec3 p = counter->GetTransform().Position();
    coins->SetTargetPos({p.x, p.y});
  }
  coins->Play(UICoinFlyAnim::Action::Bind<&UILevelEnd::Restart>(this));
}

void UILevelEnd::Restart() {
  Object().SetActive(false);
  // The reward's end action restarts the level behind the screen. In the gallery there is none:
  // starting a mini-game from a gallery card is not what the player asked for, so the card only
  // closes, as "No thanks" closes it.
  if (!m_levelBehind)
    return;
  if (Game* g = game.Get())
    g->CreateLevel();
}

ENGINE_FIELDS_OF(UILevelEnd)

}  // namespace game
