/*
 * Turns a Text into one DrawText item, its font size scaled by the placement; an empty string adds
 * nothing.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::AppendDrawItems(DrawList& list, const UiPlacement& placement) const {
  if (text.empty())
    return;
  DrawText item;
  item.text = text;
  item.rect = placement.screenRect;
  item.fontSize = fontSize * placement.scale;
  item.color = color;
  item.align = alignment;
  item.wrap = wrap == TextWrap::Wrap;
  list.items.push_back({item, placement.clip});
}

}  // namespace engine
