#pragma once
// BoxCollider2D: a rectangle collider, size and offset in the object's local units (scaled by its
// lossy scale, rotated with it).

#include "engine/physics2d/Collider2D.h"

namespace engine {

struct BoxCollider2DDef {
  Vec2 size{1.0f, 1.0f};
  Vec2 offset;
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0.0f;
};

class BoxCollider2D final : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D)

 public:
  explicit BoxCollider2D(BoxCollider2DDef def = {});
  BoxCollider2D(const BoxCollider2D& other) = default;

  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

  ColliderGeometry2D LocalGeometry() const override;

 private:
  Vec2 size_;
};

}  // namespace engine
