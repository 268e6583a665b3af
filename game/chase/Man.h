#pragma once
// Man: the boss of both chase mini-games. In spy on he runs his own cycle (walk, stop with a
// warning, look back, walk on) and reports each step to the spy-on level; in escape he runs behind
// the runner, moved by the escape level, and smashes the obstacle parts he runs into.

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/chase/CharacterState.h"

namespace engine {
class Collider2D;
}

namespace game {

class Game;
class Level;
class Level1;

class Man : public SpriteClip {
  ENGINE_COMPONENT(Man)
  ENGINE_FIELDS
 public:
  enum class States : std::int32_t {
    stand = 0,
    standBack = 1,
    standBackAnger = 2,
    move = 3,
    standAnger = 4,
    run = 5,
    attack = 6
  };

  static constexpr float MIN_STAND_BACK_TIME_RATE = 0.2f;
  static constexpr float STAND_TIME = 2.0f;       // seconds at a rate of 1
  static constexpr float STAND_BACK_TIME = 1.5f;  // seconds of looking back
  static constexpr float CHECK_TIME = 1.0f;       // the look back checks in its last second
  static constexpr float MIN_MOVE_TIME = 3.0f;    // seconds of walking, at least
  static constexpr float MAX_MOVE_TIME = 6.0f;    // and at most
  static constexpr float DOG_HURT_VOLUME = 0.6f;

  States state() const { return m_state; }
  // Restarts the state's frames, its time and its sound (also for the current state).
  void SetState(States value);
  // Draws the time of the current state.
  void SetRanTime();
  float standBackTimeRate() const { return m_standBackTimeRate; }
  // Never below MIN_STAND_BACK_TIME_RATE.
  void SetStandBackTimeRate(float value);
  // Moves along x by `speed` world units per second over this frame.
  void Move(float speed);
  // Seconds left in the current timed state.
  float TimeLeft() const { return time; }

  // Scene field: the starting state.
  States m_state = States::stand;

  void OnOverlapBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v);

 protected:
  void OnBegin() override;
  void Tick() override;

 private:
  void Game0Update();

  StateFrames<States> stateDic;
  float time = 0.0f;
  float m_standBackTimeRate = 1.0f;
  engine::Ref<Game> game;
  engine::Ref<Level> level;
  engine::Ref<Level1> level1;
};

const char* ToString(Man::States state);

template <class V>
void Man::Fields(V& v) {
  engine::BaseFields<SpriteClip>(*this, v);
  v("state", ToString(m_state));
  v("time", time);
  v("standBackTimeRate", m_standBackTimeRate);
  v("fps", m_fps);
  v("game", game);
  v("level", level);
  v("level1", level1);
}

}  // namespace game
