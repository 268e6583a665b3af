#pragma once
// SpriteRenderer: draws a sprite at its object's place in the world. The Renderer finds every
// active, enabled one each frame; draw order is sortingOrder, then scene and hierarchy order.
// The sprite is shared; a sprite or texture destroyed meanwhile simply draws nothing.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public Component {
  ENGINE_COMPONENT(SpriteRenderer)

 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}
  SpriteRenderer(const SpriteRenderer& other) = default;

  std::shared_ptr<Sprite> sprite;
  // Mirror the picture about the pivot, as a negative scale would.
  bool flipX = false;
  bool flipY = false;
  // Higher orders draw later (on top).
  int sortingOrder = 0;
  // Multiplies the texture's colours and alpha.
  Color color = Color::White();

  // True when there is something to draw: a sprite with a live, non-empty texture.
  bool HasPicture() const;
  // The sprite's place in the world, in world units: pivot position, size, rotation about z and
  // mirroring from the flags and from negative world scale. Empty (zero size) without a sprite.
  QuadShape WorldShape() const;
  // The world point in the middle of what is drawn (the sprite's alpha mask taken into account),
  // through the object's world matrix; the position without a sprite.
  Vec2 DrawnCentre() const;
  // The drawn area in world units, axis-aligned around the rotated sprite.
  Rect Bounds() const;
};

}  // namespace engine
