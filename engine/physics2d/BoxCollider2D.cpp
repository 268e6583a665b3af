/*
 * Keeps a box's width and height positive and finite, both at construction and on a later resize,
 * and passes them with the base's offset as the local geometry that a shape is built from.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
bool ValidSize(Vec2 size) {
  // The finite test is needed beside the sign test, because infinity is also greater than zero.
  return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
}
}  // namespace

BoxCollider2D::BoxCollider2D(BoxCollider2DDef def)
    : Collider2D(def.offset, def.isTrigger, def.friction, def.bounciness),
      size_(ValidSize(def.size) ? def.size : Vec2{1.0f, 1.0f}) {
  if (!ValidSize(def.size))
    Log::Warning("BoxCollider2D: the size must be positive and finite; using (1, 1).");
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (!ValidSize(size)) {
    Log::Warning("BoxCollider2D on '" + Object().Name() +
                 "': ignored a size that is not positive and finite.");
    return;
  }
  size_ = size;
  MarkShapeChanged();
}

ColliderGeometry2D BoxCollider2D::LocalGeometry() const {
  return {.shape = ColliderShape2D::Box, .size = size_, .offset = Offset()};
}

}  // namespace engine
