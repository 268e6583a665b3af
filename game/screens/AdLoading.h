#pragma once
// AdLoading: the indicator that covers a reward button while no rewarded ad is ready. Shown, it
// hides itself at once if a showable ad is loaded, else when the next one has loaded; once hidden
// it stays hidden until something activates it again.

#include "engine/core/SceneScript.h"

namespace game {

class AdLoading : public engine::SceneScript {
  ENGINE_COMPONENT(AdLoading)
 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnRewardAdLoaded();
  void Hide();

  bool listening = false;
};

}  // namespace game
