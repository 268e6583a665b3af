#pragma once
// Player: the runner the user steers in both chase mini-games. In spy on it walks and stands at a
// fixed spot near the right edge as the level tells it; in escape it runs near the left edge in one
// of three lanes, jumps, changes lane, falls on obstacles of its own lane and flies off when
// caught.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/chase/CharacterState.h"

namespace engine {
class Collider2D;
}

namespace game {

class Game;
class Level1;

class Player : public SpriteClip {
  ENGINE_COMPONENT(Player)
  ENGINE_FIELDS
 public:
  enum class States : std::int32_t { stand = 0, move = 1, run = 2, jump = 3, fall = 4, hurt = 5 };

  static constexpr float GRAVITY = 12.0f;           // world units per second squared
  static constexpr float LANE_SPACING = 1.2f;       // world units between lanes
  static constexpr int ORDERS[3] = {14, 9, 7};      // sorting order by lane; lane 0 in front
  static constexpr float FLY_OFF_SPEED = 20.0f;     // world units per second on each axis
  static constexpr float FLY_OFF_SPIN = 1000.0f;    // degrees per second
  static constexpr float LANE_EASE = 0.8f * 20.0f;  // per second
  static constexpr float GET_UP_TIME = 0.5f;        // seconds on the ground after a fall

  States state() const { return m_state; }
  // Restarts the state's frames (also for the current state); fall and hurt say "oof".
  void SetState(States value);
  int roadNum() const { return m_roadNum; }
  // Only while running; clamped to 0..2. Overlaps are reported afresh for the new lane.
  void SetRoadNum(int value);
  // Only while running: leaves the ground at `y` world units per second.
  void Jump(float y);

  bool IsJumping() const { return isJumping; }
  float SpeedY() const { return speedY; }
  // Lane heights (local y) of lanes 0, 1 and 2; empty before the character has begun.
  const std::vector<float>& RoadYList() const { return roadYList; }

  // Scene field: the starting state.
  States m_state = States::stand;

  void OnOverlapBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v);

 protected:
  void OnBegin() override;
  void EnterFrame() override;
  void Tick() override;

 private:
  void Game0Update();
  void Game1Update();
  engine::TimedTask GetUp();

  StateFrames<States> stateDic;
  engine::Ref<Game> game;
  engine::Ref<Level1> level1;
  std::vector<float> roadYList;
  int m_roadNum = 1;
  bool isJumping = false;
  float speedY = 0.0f;
};

const char* ToString(Player::States state);

template <class V>
void Player::Fields(V& v) {
  engine::BaseFields<SpriteClip>(*this, v);
  v("state", ToString(m_state));
  v("lane", m_roadNum);
  v("isJumping", isJumping);
  v("speedY", speedY);
  v("fps", m_fps);
  v("game", game);
  v("level1", level1);
}

}  // namespace game
