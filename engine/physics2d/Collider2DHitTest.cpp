/*
 * Turns a world point into scene objects by filtering the colliders that the physics world finds
 * there.
 */
#include "engine/physics2d/Collider2DHitTest.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

void Collider2DHitTest::ObjectsAt(Vec2 world, std::vector<SceneObject*>& out) const {
  Physics2DWorld* physics = engine_.Find<Physics2DWorld>();
  if (!physics)
    return;
  for (Collider2D* collider : physics->OverlapPoint(world)) {
    // Objects are not deduplicated: one is added for each of its colliders that passes.
    if (collider->IsActiveAndEnabled())
      out.push_back(&collider->Object());
  }
}

}  // namespace engine
