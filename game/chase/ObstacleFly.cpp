/*
 * Moves and turns its object by fixed rates times the frame time, then destroys it once its bounds
 * pass the right or top edge of the view.
 */
#include "game/chase/ObstacleFly.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/chase/ChaseSupport.h"

namespace game {

void ObstacleFly::Tick() {
  const float dt = DeltaTime();
  engine::Transform& t = GetTransform();
  const engine::Vec3 p = t.LocalPosition();
  t.SetLocalPosition({p.x + SPEED * dt, p.y + SPEED * dt, p.z});
  engine::Vec3 euler = t.LocalEulerAngles();
  euler.z -= SPIN * dt;
  t.SetLocalEulerAngles(euler);
  const engine::ViewEdges view = MainViewEdges(GetEngine());
  const auto* renderer = GetComponent<engine::SpriteRenderer>();
  // Without a renderer, the position from before this frame's step stands in for the bounds, so
  // the object is still removed.
  const engine::Rect bounds = renderer ? renderer->Bounds() : engine::Rect{p.x, p.y, 0.0f, 0.0f};
  if (bounds.x > view.right || bounds.y > view.top)
    Object().Destroy();
}

}  // namespace game
