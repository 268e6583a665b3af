#pragma once
// BoxCollider3D: a box collider; size (full edge lengths) and center in the object's local units.

#include "engine/physics3d/Collider3D.h"

namespace engine {

struct BoxCollider3DDef {
  Vec3 size{1.0f, 1.0f, 1.0f};
  Vec3 center;
};

class BoxCollider3D final : public Collider3D {
  ENGINE_COMPONENT(BoxCollider3D)

 public:
  explicit BoxCollider3D(BoxCollider3DDef def = {});
  BoxCollider3D(const BoxCollider3D& other) = default;

  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);

  Vec3 LocalBoxSize() const override { return size_; }

 private:
  Vec3 size_;
};

}  // namespace engine
