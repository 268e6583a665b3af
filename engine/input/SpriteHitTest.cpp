/*
 * Walks the object trees of the loaded scenes and gathers the objects whose sprite rectangle
 * contains a world point. ObjectsAt starts Collect at each root, and Collect recurses through the
 * children, asking ShapeContains about one sprite at a time.
 */
#include "engine/input/SpriteHitTest.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

bool ShapeContains(const QuadShape& shape, Vec2 point) {
  const QuadFrame frame = FrameOf(shape);
  Vec2 local = point;
  if (shape.rotationDegrees != 0.0f) {
    // Turn the point back about the pivot so it can be tested against the unturned rectangle.
    const float radians = -shape.rotationDegrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vec2 d = point - frame.pivotPoint;
    // For a shape turned by 90 degrees, a point at (0, 1) from the pivot is tested at (1, 0).
    local = frame.pivotPoint + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  }
  return frame.rect.Contains(local);
}

void Collect(const SceneObject& object, Vec2 world, std::vector<SceneObject*>& out) {
  // An inactive object ends the walk here, so its children are skipped too.
  if (!object.ActiveSelf())
    return;
  for (SpriteRenderer* sprite : object.GetComponents<SpriteRenderer>()) {
    if (sprite->IsEnabled() && sprite->HasPicture() && ShapeContains(sprite->WorldShape(), world)) {
      out.push_back(&sprite->Object());
      // One hit is enough; a second matching sprite would list the object twice.
      break;
    }
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    Collect(*object.Child(i), world, out);
}

}  // namespace

void SpriteHitTest::ObjectsAt(Vec2 world, std::vector<SceneObject*>& out) const {
  for (Scene* scene : engine_.Scenes().LoadedScenes()) {
    for (SceneObject* root : scene->Roots())
      Collect(*root, world, out);
  }
}

}  // namespace engine
