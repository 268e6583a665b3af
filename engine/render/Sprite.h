#pragma once
// Sprite: a rectangle of a texture with a pivot, drawn at 100 pixels per world unit. It keeps the
// mask of its drawn pixels for presses on the drawn shape, cut the first time one asks for it:
// most sprites (a character's frames, backgrounds) are never pressed, and making them stays a
// single pass over their pixels.

#include <memory>

#include "engine/core/Vec.h"
#include "engine/render/AlphaMask.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
 public:
  static constexpr float PIXELS_PER_UNIT = 100.0f;

  // `rect` is in texture pixels (x from the left, y from the bottom); `pivot` is a fraction of the
  // rectangle (0 = left or bottom edge, 1 = right or top edge).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                        float pixelsPerUnit = PIXELS_PER_UNIT);
  // A sprite covering the whole texture with its pivot at the centre.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  Rect TextureRect() const { return rect_; }
  Vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units at scale 1.
  Vec2 WorldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

  // The drawn pixels of the rectangle, cut at the first call from the texture's pixels or, once a
  // backend has let them go, from the mask the texture kept of them; null when the texture held
  // neither then (a press then counts anywhere on the rectangle).
  const AlphaMask* Mask() const;

  // Drops the texture reference at once (the immediate destroy of a sprite).
  void Destroy() { texture_.reset(); }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  mutable std::shared_ptr<const AlphaMask> mask_;
  mutable bool maskCut_ = false;
  Vec2 pivot_;
  float pixelsPerUnit_ = PIXELS_PER_UNIT;
};

}  // namespace engine
