#pragma once
// Basketball: one thrown ball of the basketball level. It flies along a quadratic Bezier curve
// from where it was thrown to its target (and on past it) until the character swats it; then its
// dynamic body takes over with an impulse and gravity. It spins the way it travels and removes
// itself once well outside the view.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"
#include "engine/core/Vec.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class Basketball : public engine::SceneScript {
  ENGINE_COMPONENT(Basketball)
  ENGINE_FIELDS
 public:
  // Curve progress per 1/100 s: 0.004 reaches the target in 2.5 s.
  static constexpr float DEFAULT_SPEED = 0.004f;
  static constexpr float MAX_SPEED = 0.01f;
  // Degrees per second, clockwise while travelling right.
  static constexpr float SPIN = 500.0f;
  // How far outside the view (world units) a ball may go before it is removed.
  static constexpr float OFF_VIEW_MARGIN = 5.0f;
  static constexpr float CURVE_HEIGHT = 5.0f;

  float speed() const { return m_speed; }
  // Stores the value, at most MAX_SPEED.
  void SetSpeed(float value);

  // Lays the curve from the ball's current position to `targetPos`, rising CURVE_HEIGHT above
  // the higher of the two ends halfway across.
  void SetTargetPos(engine::Vec2 targetPos);
  // Hands the ball to the physics with an instantaneous impulse (newton-seconds).
  void HitFly(engine::Vec2 force);

  engine::Ref<engine::Rigidbody2D> body;
  engine::Vec2 start;
  engine::Vec2 center;
  engine::Vec2 end;
  // Curve parameter; not capped at 1, so a missed ball flies on along the same curve.
  float step = 0.0f;
  bool hitFly = false;
  int dirX = 1;

  // Scene field.
  float m_speed = DEFAULT_SPEED;

  template <class V>
  void Fields(V& v) {
    v("step", step);
    v("hitFly", hitFly);
    v("dirX", dirX);
    v("speed", m_speed);
    v("body", body);
  }

 protected:
  void OnCreate() override;
  void Tick() override;
};

}  // namespace game
