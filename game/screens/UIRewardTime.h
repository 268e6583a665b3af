#pragma once
// UIRewardTime: the time offer: watch a rewarded ad for more time. It holds the game paused while
// open; its close, its reward and the settings panel's back-to-title ("backTitleUI") all close it
// and clear the pause. No time is added anywhere: the reward is the closing.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class SceneObject;
}

namespace game {

class Game;
class GameMsg;

class UIRewardTime : public engine::SceneScript {
  ENGINE_COMPONENT(UIRewardTime)
  ENGINE_FIELDS
 public:
  // The offer's button: shows a ready rewarded ad, or starts loading one.
  void RequestReward();
  // The close button.
  void Close();

  // Scene field.
  engine::Ref<engine::SceneObject> m_rewardButton;

  template <class V>
  void Fields(V& v) {
    v("m_rewardButton", m_rewardButton);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnBackTitle(const GameMsg& msg);

  engine::Ref<Game> game;
};

}  // namespace game
