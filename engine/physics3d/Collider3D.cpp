/*
 * Ties a collider's life to the physics world: activation registers it, and deactivation or
 * destruction unregisters it. Its center stays finite, and a change to it waits for the world's
 * next synchronisation.
 */
#include "engine/physics3d/Collider3D.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics3d/Physics3DWorld.h"

namespace engine {
namespace {
bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Collider3D::Collider3D(Vec3 center) : center_(Finite(center) ? center : Vec3{}) {
  if (!Finite(center))
    Log::Warning("Collider3D: the center is not a finite point; using (0, 0, 0).");
}

Collider3D::~Collider3D() {
  // If deactivation ran first, RemoveCollider has cleared the link and nothing is left to do.
  if (link_.world)
    link_.world->RemoveCollider(*this);
}

void Collider3D::SetCenter(Vec3 center) {
  if (!Finite(center)) {
    Log::Warning("Collider3D on '" + Object().Name() + "': ignored a center that is not finite.");
    return;
  }
  center_ = center;
  MarkShapeChanged();
}

void Collider3D::OnActivate() {
  GetEngine().Get<Physics3DWorld>().AddCollider(*this);
}

void Collider3D::OnDeactivate() {
  if (link_.world)
    link_.world->RemoveCollider(*this);
}

}  // namespace engine
