/*
 * Turns the placed rectangle into one textured or plain quad, shrinking and centring the area
 * first when the sprite's shape is to be preserved, and passes the placement's clip along with it.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::AppendDrawItems(DrawList& list, const UiPlacement& placement) const {
  Rect area = placement.screenRect;
  DrawQuad quad;
  quad.color = color;
  if (sprite) {
    const std::shared_ptr<Texture>& texture = sprite->GetTexture();
    if (!texture || texture->IsDestroyed())
      return;
    quad.texture = texture;
    quad.source = sprite->TextureRect();
    if (aspect == ImageAspect::Preserve && quad.source.width > 0.0f && quad.source.height > 0.0f) {
      // Fit the picture inside the rectangle, centred, at the largest size that keeps its shape.
      const float k = std::min(area.width / quad.source.width, area.height / quad.source.height);
      // A 50 x 50 source in a 200 x 100 area gets k = min(4, 2) = 2, so it draws 100 x 100 with 50
      // pixels free on the left and right.
      const float w = quad.source.width * k;
      const float h = quad.source.height * k;
      area = {area.x + (area.width - w) * 0.5f, area.y + (area.height - h) * 0.5f, w, h};
    }
  }
  quad.position = {area.x, area.y};
  quad.size = {area.width, area.height};
  quad.pivot = {0.0f, 0.0f};
  list.items.push_back({quad, placement.clip});
}

}  // namespace engine
