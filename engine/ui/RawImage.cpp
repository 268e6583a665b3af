/*
 * Emits one quad over the whole placed rectangle, with the fractional uvRect converted to texture
 * pixels.
 */
#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::AppendDrawItems(DrawList& list, const UiPlacement& placement) const {
  DrawQuad quad;
  quad.color = color;
  if (texture) {
    if (texture->IsDestroyed())
      return;
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    quad.texture = texture;
    // On a 200 x 100 texture, {0.5, 0, 0.5, 1} selects {100, 0, 100, 100}.
    quad.source = {uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
  }
  const Rect& area = placement.screenRect;
  quad.position = {area.x, area.y};
  quad.size = {area.width, area.height};
  quad.pivot = {0.0f, 0.0f};
  list.items.push_back({quad, placement.clip});
}

}  // namespace engine
