#pragma once
// Sprite: a rectangle of a texture with a pivot, drawn at 100 pixels per world unit. It keeps the
// mask of its drawn pixels, cut when it is made, for presses on the drawn shape.

#include <memory>

#include "engine/core/Vec.h"
#include "engine/render/AlphaMask.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;

  // `rect` is in texture pixels (x from the left, y from the bottom); `pivot` is a fraction of the
  // rectangle (0 = left or bottom edge, 1 = right or top edge). The alpha mask is cut from the
  // texture's pixels now, if it holds any.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                        float pixelsPerUnit = kPixelsPerUnit);
  // A sprite covering the whole texture with its pivot at the centre.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  Rect TextureRect() const { return rect_; }
  Vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units at scale 1.
  Vec2 WorldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

  // The drawn pixels of the rectangle; null when the texture had no pixels when the sprite was made
  // (a press then counts anywhere on the rectangle).
  const AlphaMask* Mask() const { return mask_.get(); }

  // Drops the texture reference at once (the immediate destroy of a sprite).
  void Destroy() { texture_.reset(); }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  std::shared_ptr<const AlphaMask> mask_;
  Vec2 pivot_;
  float pixelsPerUnit_ = kPixelsPerUnit;
};

}  // namespace engine
