/*
 * Replaces an unusable size with a unit box at construction and refuses one later, so the stored
 * edge lengths stay positive and finite.
 */
#include "engine/physics3d/BoxCollider3D.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
bool ValidSize(Vec3 s) {
  return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && s.x > 0.0f &&
         s.y > 0.0f && s.z > 0.0f;
}
}  // namespace

BoxCollider3D::BoxCollider3D(BoxCollider3DDef def)
    : Collider3D(def.center), size_(ValidSize(def.size) ? def.size : Vec3{1.0f, 1.0f, 1.0f}) {
  if (!ValidSize(def.size))
    Log::Warning("BoxCollider3D: the size must be positive and finite; using (1, 1, 1).");
}

void BoxCollider3D::SetSize(Vec3 size) {
  if (!ValidSize(size)) {
    Log::Warning("BoxCollider3D on '" + Object().Name() +
                 "': ignored a size that is not positive and finite.");
    return;
  }
  size_ = size;
  // An unscaled edge going from 1 to 1.0001 is within the world's rebuild tolerance, so only this
  // flag makes it take effect.
  MarkShapeChanged();
}

}  // namespace engine
