#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float DEGREES_PER_RADIAN = 57.2957795130823f;

}  // namespace

bool SpriteRenderer::HasPicture() const {
  if (!sprite)
    return false;
  const Texture* texture = sprite->GetTexture().get();
  if (!texture || texture->IsDestroyed() || texture->Width() <= 0 || texture->Height() <= 0) {
    return false;
  }
  const Rect rect = sprite->TextureRect();
  return rect.width > 0.0f && rect.height > 0.0f;
}

QuadShape SpriteRenderer::WorldShape() const {
  const Transform& transform = GetTransform();
  const Matrix4 world = transform.LocalToWorldMatrix();
  QuadShape shape;
  shape.position = world.t.xy();
  if (!sprite) {
    shape.size = {0.0f, 0.0f};
    return shape;
  }
  shape.pivot = sprite->Pivot();

  // The world matrix seen in the screen plane: where the sprite's local x and y axes go, with the
  // flip flags mirroring the local picture first.
  const Vec3 scale = transform.LossyScale();
  Vec2 ex = world.x.xy();
  Vec2 ey = world.y.xy();
  if (flipX)
    ex = -ex;
  if (flipY)
    ey = -ey;

  // Split the map into a mirror, a rotation and a size. A mirror is named the way the flags and
  // scale signs name it when they agree with the map; otherwise (a half turn about x or y) it is
  // a mirror in x.
  const bool mirrorX = flipX != (scale.x < 0.0f);
  const bool mirrorY = flipY != (scale.y < 0.0f);
  const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0.0f;
  if ((mirrorX != mirrorY) == mirrored) {
    shape.flipX = mirrorX;
    shape.flipY = mirrorY;
  } else {
    shape.flipX = mirrored;
    shape.flipY = false;
  }
  if (shape.flipX)
    ex = -ex;
  if (shape.flipY)
    ey = -ey;

  const float angle = std::atan2(ex.y, ex.x);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float width = ex.Length();
  // The part of the y axis across the x axis; shear from rotated parents is dropped.
  const float height = std::fabs(-s * ey.x + c * ey.y);
  const Vec2 size = sprite->WorldSize();
  shape.size = {size.x * width, size.y * height};
  shape.rotationDegrees = angle * DEGREES_PER_RADIAN;
  return shape;
}

Vec2 SpriteRenderer::DrawnCentre() const {
  const Matrix4 world = GetTransform().LocalToWorldMatrix();
  if (!sprite)
    return world.t.xy();
  const Rect rect = sprite->TextureRect();
  const AlphaMask* mask = sprite->Mask();
  const Vec2 pixel = mask ? mask->DrawnCentre() : Vec2{rect.width * 0.5f, rect.height * 0.5f};
  Vec2 local = (pixel - Vec2{sprite->Pivot().x * rect.width, sprite->Pivot().y * rect.height}) /
               sprite->PixelsPerUnit();
  if (flipX)
    local.x = -local.x;
  if (flipY)
    local.y = -local.y;
  return world.MultiplyPoint(Vec3(local, 0.0f)).xy();
}

Rect SpriteRenderer::Bounds() const {
  return BoundsOf(WorldShape());
}

}  // namespace engine
