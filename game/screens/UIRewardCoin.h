#pragma once
// UIRewardCoin: the coin offer: watch a rewarded ad and coins fly to the coin counter, then the
// offer closes. Nothing is added to a stored count, and the game's pause is never touched. It
// closes when the settings panel goes back to the title ("backTitleUI").

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class Game;
class GameMsg;
class UICoinFlyAnim;
class UIInfos;

class UIRewardCoin : public engine::SceneScript {
  ENGINE_COMPONENT(UIRewardCoin)
  ENGINE_FIELDS
 public:
  // The offer's button: shows a ready rewarded ad, or starts loading one.
  void RequestReward();
  // The close button.
  void Close();

  // Scene fields.
  engine::Ref<engine::Text> m_coinText;
  engine::Ref<UICoinFlyAnim> m_coinFlyUI;
  engine::Ref<UIInfos> m_coinInfoUI;
  // The coin counter the coins fly to.
  engine::Ref<engine::SceneObject> m_coinInfo;
  engine::Ref<engine::SceneObject> m_rewardButton;

  template <class V>
  void Fields(V& v) {
    v("m_coinText", m_coinText);
    v("m_coinFlyUI", m_coinFlyUI);
    v("m_coinInfoUI", m_coinInfoUI);
    v("m_coinInfo", m_coinInfo);
    v("m_rewardButton", m_rewardButton);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnReward();
  void OnBackTitle(const GameMsg& msg);

  engine::Ref<Game> game;
};

}  // namespace game
