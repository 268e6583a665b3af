#pragma once
// Image: draws a sprite stretched over its RectTransform, or fitted inside it keeping the
// sprite's shape. Without a sprite it draws a plain rectangle of its colour; a sprite whose
// texture was destroyed draws nothing. The sprite is shared.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageAspect { Stretch, Preserve };

class Image final : public Graphic {
  ENGINE_COMPONENT(Image)

 public:
  Image() = default;
  explicit Image(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}
  Image(const Image& other) = default;

  std::shared_ptr<Sprite> sprite;
  ImageAspect aspect = ImageAspect::Stretch;

  void AppendDrawItems(DrawList& list, const UiPlacement& placement) const override;
};

}  // namespace engine
