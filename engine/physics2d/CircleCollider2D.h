#pragma once
// CircleCollider2D: a circle collider; the radius is in the object's local units and grows with
// the larger of its lossy scale's x and y.

#include "engine/physics2d/Collider2D.h"

namespace engine {

struct CircleCollider2DDef {
  float radius = 0.5f;
  Vec2 offset;
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0.0f;
};

class CircleCollider2D final : public Collider2D {
  ENGINE_COMPONENT(CircleCollider2D)

 public:
  explicit CircleCollider2D(CircleCollider2DDef def = {});
  CircleCollider2D(const CircleCollider2D& other) = default;

  float Radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderGeometry2D LocalGeometry() const override;

 private:
  float radius_;
};

}  // namespace engine
