#pragma once
// Level2: the basketball level. It reads the pointer (swipes in the front mode, the held aim in the
// back mode), throws balls at the character from the lower corners, counts hits, switches the
// mode after every third hit, shows the back-mode tip once per device, and shows the failed
// screen with the best score one second after the last life is lost.

#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/core/Vec.h"
#include "engine/input/GestureRecognizer.h"

namespace game {

class Basketball;
class Game;
class Level2Player;
class UILevelFailed;
class UITips;

class Level2 : public engine::SceneScript {
  ENGINE_COMPONENT(Level2)
  ENGINE_FIELDS
 public:
  enum class Types { front = 0, back = 1 };

  // The settings key that remembers the back-mode tip was shown on this device.
  static constexpr const char* BACK_TIP_KEY = "level2-1Tip";
  static constexpr int GAME_INDEX = 2;
  // A held horizontal move of more than this many pixels is a swipe.
  static constexpr float SWIPE_PIXELS = 20.0f;
  static constexpr int HITS_PER_MODE = 3;
  // Seconds: the first throw after the start, the next throw after a hit or a mode switch.
  static constexpr float FIRST_THROW_DELAY = 1.0f;
  static constexpr float AFTER_HIT_DELAY = 2.0f;
  static constexpr float THROW_INTERVAL_MIN = 2.0f;
  static constexpr float THROW_INTERVAL_MAX = 5.0f;
  static constexpr float FAILED_SCREEN_DELAY = 1.0f;
  static constexpr float BACK_TIP_DELAY = 1.0f;

  // Ends the play: the best score kept now, the failed screen a second later.
  void LevelFailed();
  // The character hit a ball: one point, and the next throw two seconds from now.
  void HitBall();
  // The pointer is held and its press has not been used up by a swipe.
  bool mouseDown() const { return gestures_.Last().holding; }
  // Where the player stands (world units), which the arm swings round; nothing without a player.
  std::optional<engine::Vec3> PlayerPosition() const;

  // Scene fields.
  engine::Ref<UILevelFailed> m_levelFailedUI;
  engine::Ref<Level2Player> m_player;
  engine::Ref<Basketball> m_basketballTemplate;
  engine::Ref<UITips> m_tipsUI;

  Types type = Types::front;
  // Seconds to the next throw.
  float time = 0.0f;
  // Balls hit in the current mode.
  int hitNum = 0;

  template <class V>
  void Fields(V& v) {
    v("type", type == Types::front ? "front" : "back");
    v("time", time);
    v("hitNum", hitNum);
    v("mouseDown", mouseDown());
    v("m_levelFailedUI", m_levelFailedUI);
    v("m_player", m_player);
    v("m_basketballTemplate", m_basketballTemplate);
    v("m_tipsUI", m_tipsUI);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;

 private:
  void CheckFontKeyDown(const engine::GestureRecognizer::Frame& input);
  void CheckBackKeyDown(const engine::GestureRecognizer::Frame& input);
  void TimerToAddBall();
  void AddBall(engine::Vec2 target);
  engine::TimedTask DelayShowTip();

  engine::Ref<Game> game;
  // Front mode: sideways swipes strike; back mode: the held press aims.
  engine::GestureRecognizer gestures_;
};

}  // namespace game
