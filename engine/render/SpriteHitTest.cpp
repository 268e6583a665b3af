#include "engine/render/SpriteHitTest.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// True when the world point lands on a drawn pixel of the sprite: the point is taken back through
// the object's world matrix (the one the renderer draws with) into the picture's pixels, and the
// sprite's alpha mask says whether that pixel is drawn. A sprite without a mask counts its whole
// rectangle; one flattened to nothing is never hit.
bool DrawnAt(const SpriteRenderer& renderer, Vec2 point) {
  const Sprite& sprite = *renderer.sprite;
  const Matrix4 world = renderer.GetTransform().LocalToWorldMatrix();
  const Vec2 ex = world.x.xy();
  const Vec2 ey = world.y.xy();
  const float det = ex.x * ey.y - ex.y * ey.x;
  if (std::fabs(det) < 1e-12f)
    return false;
  const Vec2 d = point - world.t.xy();
  Vec2 local{(d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det};
  if (renderer.flipX)
    local.x = -local.x;
  if (renderer.flipY)
    local.y = -local.y;
  const Rect rect = sprite.TextureRect();
  const float px = sprite.Pivot().x * rect.width + local.x * sprite.PixelsPerUnit();
  const float py = sprite.Pivot().y * rect.height + local.y * sprite.PixelsPerUnit();
  if (!(px >= 0.0f && py >= 0.0f && px < rect.width && py < rect.height))
    return false;
  const AlphaMask* mask = sprite.Mask();
  return !mask || mask->Covers(static_cast<int>(px), static_cast<int>(py));
}

void Collect(const SceneObject& object, Vec2 world, std::vector<SceneObject*>& out) {
  if (!object.ActiveSelf())
    return;
  for (SpriteRenderer* sprite : object.GetComponents<SpriteRenderer>()) {
    if (sprite->IsEnabled() && sprite->HasPicture() && DrawnAt(*sprite, world)) {
      out.push_back(&sprite->Object());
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
