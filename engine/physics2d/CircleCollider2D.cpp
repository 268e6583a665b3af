/*
 * Guards a circle's radius in the same way at construction and on later changes, and reports it
 * with the base's offset as unscaled local geometry.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
bool ValidRadius(float radius) {
  return std::isfinite(radius) && radius > 0.0f;
}
}  // namespace

CircleCollider2D::CircleCollider2D(CircleCollider2DDef def)
    : Collider2D(def.offset, def.isTrigger, def.friction, def.bounciness),
      radius_(ValidRadius(def.radius) ? def.radius : 0.5f) {
  if (!ValidRadius(def.radius))
    Log::Warning("CircleCollider2D: the radius must be positive and finite; using 0.5.");
}

void CircleCollider2D::SetRadius(float radius) {
  // A refused value returns before the dirty mark, so SetRadius(-1) on a 0.5 circle keeps 0.5 and
  // asks for no rebuild.
  if (!ValidRadius(radius)) {
    Log::Warning("CircleCollider2D on '" + Object().Name() +
                 "': ignored a radius that is not positive and finite.");
    return;
  }
  radius_ = radius;
  MarkShapeChanged();
}

ColliderGeometry2D CircleCollider2D::LocalGeometry() const {
  return {.shape = ColliderShape2D::Circle, .radius = radius_, .offset = Offset()};
}

}  // namespace engine
