#pragma once
// Ray: a half line in world units, from an origin along a direction (unit length when made by a
// camera). Cameras make them through screen points; ray casts take them.

#include "engine/core/Vec.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
