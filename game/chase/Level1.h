#pragma once
// Level1: the escape mini-game (game 1). The runner runs from the boss in one of three lanes while
// the street and its obstacles scroll to the left; a tap jumps, a vertical swipe changes lane. A
// fall stops the street and lets the boss gain ground; once he reaches the running character he
// strikes, the character flies off and the play ends with the best score kept and posted.

#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/input/GestureRecognizer.h"
#include "game/shell/LevelResult.h"

namespace game {

class Game;
class HouseManager;
class Man;
class Player;
class RunObstacleManager;
class UILevelFailed;

class Level1 : public engine::SceneScript {
  ENGINE_COMPONENT(Level1)
  ENGINE_FIELDS
 public:
  static constexpr int GAME_INDEX = 1;
  static constexpr float STREET_SPEED = 5.0f;     // world units per second at speedRate 1
  static constexpr float JUMP_SPEED = 6.0f;       // world units per second upward
  static constexpr float TAP_SLOP = 10.0f;        // pixels: a release closer than this is a tap
  static constexpr float SWIPE_DISTANCE = 20.0f;  // pixels: a drag further than this swipes
  static constexpr float SCORE_STEP_TIME = 0.1f;
  static constexpr float SCORE_PER_STEP = 0.1f;  // times speedRate
  static constexpr float CATCH_DISTANCE = 2.0f;  // world units
  static constexpr float SPEED_STEP_TIME = 5.0f;
  static constexpr float SPEED_STEP = 0.1f;
  static constexpr int FPS_STEP = 1;
  static constexpr float BASE_MAN_SPEED = 1.2f;  // before the scaling by the view's shape
  static constexpr float FAILED_SCREEN_DELAY = 1.0f;

  // The fly-off of the caught runner has left the view: the play ends, with the result kept at
  // the catch, and the failed screen follows.
  void LevelFailed();

  bool isGameOver() const { return isGameOver_; }
  // A press is held that has not yet been used as a tap or a swipe.
  bool mouseDown() const { return gestures_.Last().holding; }
  RunObstacleManager* obstacle() const { return obstacle_.Get(); }

  // Written by the runner while it is down.
  bool isStand = false;
  bool isTips = false;
  float speedRate = 1.0f;
  float manSpeed = BASE_MAN_SPEED;
  float scoreStepTime = 0.0f;
  float changeSpeedTime = 0.0f;

  // Scene fields.
  engine::Ref<UILevelFailed> m_levelFailedUI;
  engine::Ref<Player> m_player;
  engine::Ref<Man> m_man;

  template <class V>
  void Fields(V& v) {
    v("isStand", isStand);
    v("isGameOver", isGameOver_);
    v("speedRate", speedRate);
    v("manSpeed", manSpeed);
    v("changeSpeedTime", changeSpeedTime);
    v("mouseDown", mouseDown());
    v("m_levelFailedUI", m_levelFailedUI);
    v("m_player", m_player);
    v("m_man", m_man);
    v("house", house);
    v("obstacle_", obstacle_);
    v("game", game);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;

 private:
  void ReadInput();

  engine::Ref<HouseManager> house;
  engine::Ref<RunObstacleManager> obstacle_;
  engine::Ref<Game> game;
  // Taps jump, swipes up and down change lane.
  engine::GestureRecognizer gestures_;
  bool isGameOver_ = false;
  // The run's result as kept at the catch.
  std::optional<LevelResult> caughtResult_;
};

}  // namespace game
