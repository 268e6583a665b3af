#pragma once
// Text: a UTF-8 string drawn inside its RectTransform. fontSize is in canvas units (reference
// pixels) and is scaled with the canvas; the drawing backend rasterises the glyphs. Text is not a
// raycast target unless asked, so labels over buttons and over the world never swallow presses.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextWrap { Wrap, SingleLine };

class Text final : public Graphic {
  ENGINE_COMPONENT(Text)

 public:
  Text() { Init(); }
  explicit Text(std::string s) : text(std::move(s)) { Init(); }
  Text(const Text& other) = default;

  std::string text;
  float fontSize = 32.0f;
  TextAlign alignment = TextAlign::MiddleCenter;
  TextWrap wrap = TextWrap::Wrap;

  void AppendDrawItems(DrawList& list, const UiPlacement& placement) const override;

 private:
  void Init() {
    color = Color::Hex(0x1E1E28);
    raycastTarget = false;
  }
};

}  // namespace engine
