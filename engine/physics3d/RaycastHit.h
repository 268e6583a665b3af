#pragma once
// RaycastHit: the first collider a 3D ray cast met. Pointers are valid until the collider is
// switched off or destroyed; keep a Ref to hold on to them longer.

#include "engine/core/Vec.h"

namespace engine {

class Collider3D;
class Rigidbody3D;
class SceneObject;

struct RaycastHit {
  Vec3 point;             // world units
  Vec3 normal;            // unit surface normal at the point
  float distance = 0.0f;  // from the ray's origin, world units
  Collider3D* collider = nullptr;
  Rigidbody3D* rigidbody = nullptr;  // the body holding the collider; null for a static collider
  SceneObject* object = nullptr;     // the collider's object
};

}  // namespace engine
