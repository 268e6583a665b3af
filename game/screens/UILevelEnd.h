#pragma once
// UILevelEnd: the level-end reward screen: a win or failed title, the multiplier bar with its
// moving arrow, a button that offers a reward for watching a rewarded ad, and a way on. A granted
// reward flies coins to the coin counter and then restarts the level; nothing is counted or
// stored. Opening it requests an interstitial, and some completed levels open the store's rating
// page.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace engine {
class SceneObject;
}

namespace game {

class Game;
class Rewarder;
class UICoinFlyAnim;

class UILevelEnd : public engine::SceneScript {
  ENGINE_COMPONENT(UILevelEnd)
  ENGINE_FIELDS
 public:
  enum class Types { LevelComplete = 0, LevelFailed = 1 };

  static constexpr float INTERSTITIAL_MIN_GAP = 25.0f;  // seconds

  // Prepares and shows the screen's content.
  void Init();
  // The reward button: freezes the arrow and asks for the rewarded ad.
  void RequestReward();
  // Closes the screen and starts the current game again; with no level behind the screen (the
  // gallery) it only closes it.
  void Restart();
  // Whether a completed level `gameLevel` opens the rating page (0, 3, 6 and every 20th).
  static bool AsksForRating(int gameLevel);

  // Scene fields.
  Types m_type = Types::LevelComplete;
  engine::Ref<UICoinFlyAnim> m_coinFlyUI;
  engine::Ref<Rewarder> m_rewarder;
  engine::Ref<engine::SceneObject> m_rewardButton;
  engine::Ref<engine::SceneObject> m_coinInfo;
  engine::Ref<engine::SceneObject> m_winTitle;
  engine::Ref<engine::SceneObject> m_failedTitle;
  // Whether a level is behind the screen, which Restart starts again. No level opens these
  // screens; the gallery shows them over its cards and clears this.
  bool m_levelBehind = true;
  // Pictures and texts that no rule changes.
  engine::Ref<engine::SceneObject> m_ratioNumText;
  engine::Ref<engine::SceneObject> m_rewardCoinText;
  engine::Ref<engine::SceneObject> m_noThanksButton;
  engine::Ref<engine::SceneObject> m_coinImg;
  engine::Ref<engine::SceneObject> m_itemImg;
  engine::Ref<engine::SceneObject> m_itemBlackImgMask;
  engine::Ref<engine::SceneObject> m_itemBlackImg;

  template <class V>
  void Fields(V& v) {
    v("type", m_type == Types::LevelComplete ? "LevelComplete" : "LevelFailed");
    v("m_coinFlyUI", m_coinFlyUI);
    v("m_rewarder", m_rewarder);
    v("m_rewardButton", m_rewardButton);
    v("m_coinInfo", m_coinInfo);
    v("m_winTitle", m_winTitle);
    v("m_failedTitle", m_failedTitle);
    v("m_levelBehind", m_levelBehind);
    v("m_ratioNumText", m_ratioNumText);
    v("m_rewardCoinText", m_rewardCoinText);
    v("m_noThanksButton", m_noThanksButton);
    v("m_coinImg", m_coinImg);
    v("m_itemImg", m_itemImg);
    v("m_itemBlackImgMask", m_itemBlackImgMask);
    v("m_itemBlackImg", m_itemBlackImg);
    v("game", game);
  }

 protected:
  void OnCreate() override;

 private:
  void OnReward();

  engine::Ref<Game> game;
};

}  // namespace game
