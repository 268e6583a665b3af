#pragma once
// RawImage: draws a part of a texture (a video frame, a downloaded picture) stretched over its
// RectTransform. uvRect picks the part as fractions of the texture (x, y from the lower-left,
// width, height). Without a texture it draws a plain rectangle of its colour; a destroyed
// texture draws nothing. The texture is shared.

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage final : public Graphic {
  ENGINE_COMPONENT(RawImage)

 public:
  RawImage() = default;
  explicit RawImage(std::shared_ptr<Texture> t) : texture(std::move(t)) {}
  RawImage(const RawImage& other) = default;

  std::shared_ptr<Texture> texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  void AppendDrawItems(DrawList& list, const UiPlacement& placement) const override;
};

}  // namespace engine
