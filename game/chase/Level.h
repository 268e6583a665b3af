#pragma once
// Level: the spy-on mini-game (game 0). The runner follows the boss along the street; while the
// boss walks the street scrolls and the score grows. Before the boss looks back the user presses
// an obstacle to hide behind; a good hiding place ahead of the boss lets the play go on, anything
// else ends it, and the best score is kept and posted.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneScript.h"
#include "game/chase/Man.h"

namespace game {

class Game;
class HouseManager;
class Obstacle;
class ObstacleManager;
class Player;
class PlayerFly;
class UILevelFailed;

class Level : public engine::SceneScript {
  ENGINE_COMPONENT(Level)
  ENGINE_FIELDS
 public:
  static constexpr int GAME_INDEX = 0;
  static constexpr float SCORE_STEP_TIME = 0.1f;  // seconds between score steps
  static constexpr float SCORE_PER_STEP = 0.05f;  // times speedRate
  static constexpr float SPEED_STEP_TIME = 5.0f;  // seconds of walking per speed step
  static constexpr float SPEED_STEP = 1.0f;       // added to speedRate
  static constexpr int FPS_STEP = 5;              // added to both characters' frame rates
  static constexpr float RATE_STEP = 0.1f;        // taken from the boss's stop time rate
  static constexpr float JUDGE_DELAY = 0.3f;      // seconds from the leap's end to the look back
  static constexpr float FAILED_SCREEN_DELAY = 1.0f;

  // The boss's timed cycle has entered `state`.
  void ManState(Man::States state);
  // Every frame of the last second of the look back: fails the play unless the runner hides.
  void CheckManFoudPlayer();
  // A press on `obstacle`: the leap into hiding, unless a hiding is current, the game is paused
  // or the boss already looks back.
  void CreatePlayerFly(Obstacle& obstacle);
  // The end of the leap.
  void PlayerFlyOver();

  bool isStand = false;
  float speedRate = 1.0f;
  float scoreStepTime = 0.0f;
  float changeSpeedTime = 0.0f;
  Obstacle* CurObstacle() const { return curObstacle.Get(); }
  // The hiding place of the upper (`upper`) or lower row a leap would go to next: the nearest shown
  // one at or ahead of the boss (of the runner while there is no boss); nullptr for none.
  const Obstacle* NextHidingPlace(bool upper) const;

  // Scene fields.
  engine::Ref<UILevelFailed> m_levelFailedUI;
  engine::Ref<Player> m_player;
  engine::Ref<PlayerFly> m_playerFlyTemplate;
  engine::Ref<Man> m_man;
  engine::Ref<engine::SceneObject> m_warnTips;

  template <class V>
  void Fields(V& v) {
    v("isStand", isStand);
    v("speedRate", speedRate);
    v("changeSpeedTime", changeSpeedTime);
    v("hiding", curObstacle.Get() != nullptr);
    v("warning", WarningShown());
    v("m_levelFailedUI", m_levelFailedUI);
    v("m_player", m_player);
    v("m_playerFlyTemplate", m_playerFlyTemplate);
    v("m_man", m_man);
    v("m_warnTips", m_warnTips);
    v("house", house);
    v("obstacle", obstacle);
    v("game", game);
    v("curObstacle", curObstacle);
  }

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;

 private:
  bool WarningShown() const;
  void Fail();
  engine::TimedTask DelayChangeState();

  engine::Ref<HouseManager> house;
  engine::Ref<ObstacleManager> obstacle;
  engine::Ref<Game> game;
  engine::Ref<Obstacle> curObstacle;
};

}  // namespace game
