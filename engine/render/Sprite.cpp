/*
 * Builds sprites over a shared texture and cuts each one's press mask lazily, remembering the
 * outcome of that single attempt.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  // Zero, negative and NaN values take the default, since WorldSize() divides by this.
  sprite->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : PIXELS_PER_UNIT;
  return sprite;
}

const AlphaMask* Sprite::Mask() const {
  if (!maskCut_) {
    // Set before trying, so a null result is remembered too.
    maskCut_ = true;
    if (texture_)
      mask_ = AlphaMask::Cut(*texture_, rect_);
  }
  return mask_.get();
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
  Rect rect{0, 0, 0, 0};
  if (texture) {
    rect.width = static_cast<float>(texture->Width());
    rect.height = static_cast<float>(texture->Height());
  }
  return Create(std::move(texture), rect, {0.5f, 0.5f});
}

}  // namespace engine
