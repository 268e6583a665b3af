#pragma once
// Level2Player: the character of the basketball level. It plays its states from one sprite sheet,
// switches the trigger area of each pose on and off, strikes to a side, aims its arm at the
// pointer in the back mode, hears the balls meeting its areas and its palm (child colliders on its
// kinematic body), and counts its three lives.

#include <map>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Vec.h"
#include "game/anim/SpriteClip.h"

namespace engine {
class SceneObject;
}

namespace game {

class Game;
class Level2;

class Level2Player : public SpriteClip {
  ENGINE_COMPONENT(Level2Player)
  ENGINE_FIELDS
 public:
  enum class States { stand0 = 0, attack = 1, dance = 2, stand1 = 3, hurt0 = 4, hurt1 = 5 };
  static const char* StateName(States s);

  static constexpr int START_LIFE = 3;
  // Seconds a hurt pose lasts (unpaused).
  static constexpr float HURT_TIME = 1.0f;
  // The arm never rises more than this far above the horizontal (degrees).
  static constexpr float HAND_MAX_ANGLE = 50.0f;
  // The swat's impulse toward the side the character faces (newton-seconds, x mirrored).
  static constexpr engine::Vec2 HIT_FORCE{20.0f, 30.0f};

  States state() const { return m_state; }
  // Stores the state, switches the pose's areas and the arm, and starts its animation.
  void SetState(States value);
  // Facing: +1 right, -1 left.
  int scaleX() const;
  void SetScaleX(int value);
  int life() const { return m_life; }

  // Turns the arm toward a world point, from straight down (-90) up to HAND_MAX_ANGLE.
  void RotationHand(engine::Vec2 mousePos);

  void OnOverlapBegin(engine::Collider2D& other) override;
  void OnContactBegin(const engine::Contact2D& contact) override;

  // Scene fields.
  States m_state = States::stand0;
  engine::Ref<engine::SceneObject> attackCollider;
  engine::Ref<engine::SceneObject> stand0Collider;
  engine::Ref<engine::SceneObject> stand1Collider;
  engine::Ref<engine::SceneObject> m_hand;
  engine::Ref<engine::SceneObject> m_palm;
  int m_life = START_LIFE;

  // First and last frame of each state, filled when the character begins.
  std::map<States, std::pair<int, int>> stateDic;
  // Hurt countdown in seconds; 0 when not hurt.
  float time = 0.0f;

  template <class V>
  void Fields(V& v) {
    engine::BaseFields<SpriteClip>(*this, v);
    v("state", StateName(m_state));
    v("life", m_life);
    v("scaleX", scaleX());
    v("time", time);
    v("attackCollider", attackCollider);
    v("stand0Collider", stand0Collider);
    v("stand1Collider", stand1Collider);
    v("m_hand", m_hand);
    v("m_palm", m_palm);
    v("game", game);
    v("level2", level2);
  }

 protected:
  void OnBegin() override;
  void EnterFrame() override;
  void Tick() override;

 private:
  void Hurt(float dirX);
  // Storing 0 or less ends the level.
  void SetLife(int value);
  void HitBallAway(engine::SceneObject& ball, int side);

  engine::Ref<Game> game;
  engine::Ref<Level2> level2;
};

}  // namespace game
