/*
 * Subscribes a loading cover to the rewarded-ad event while it is active, and hides it once an ad
 * is ready. Activation and deactivation pair up, with `listening` recording whether there is a
 * subscription to remove.
 */
#include "game/screens/AdLoading.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/screens/ScreenServices.h"

namespace game {

void AdLoading::OnActivate() {
  auto* services = GetEngine().Find<ScreenServices>();
  if (!services)
    return;
  services->RewardAdLoaded().Add(
      engine::Callback<void()>::Bind<&AdLoading::OnRewardAdLoaded>(this));
  // Set before the readiness check, because Hide runs OnDeactivate at once and that returns early,
  // keeping the subscription, while the flag is false.
  listening = true;
  if (services->IsRewardAdReady())
    Hide();
}

void AdLoading::OnDeactivate() {
  if (!listening)
    return;
  listening = false;
  if (auto* services = GetEngine().Find<ScreenServices>())
    services->RewardAdLoaded().Remove(
        engine::Callback<void()>::Bind<&AdLoading::OnRewardAdLoaded>(this));
}

void AdLoading::OnRewardAdLoaded() {
  Hide();
}

void AdLoading::Hide() {
  // Deactivating runs OnDeactivate at once, which stops the listening.
  Object().SetActive(false);
}

}  // namespace game
