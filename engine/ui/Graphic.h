#pragma once
// Graphic: the base of the interface parts that draw inside their object's RectTransform
// (Image, RawImage, Text). The UiSystem places each one on screen and asks it for its draw items;
// a graphic that is a raycast target also hides what lies under it from the pointer.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/render/DrawList.h"

namespace engine {

// Where a graphic is drawn this frame, all in screen pixels with y up.
struct UiPlacement {
  Rect screenRect;
  // Screen pixels per canvas unit (font sizes and other reference sizes scale by it).
  float scale = 1.0f;
  // Nothing outside it is drawn or hit; none: the whole screen.
  std::optional<Rect> clip;
};

class Graphic : public Component {
 public:
  // Multiplies the picture (or is the colour of a plain rectangle and of text).
  Color color = Color::White();
  // When set, a press on the drawn rectangle lands on this object and on nothing under it.
  bool raycastTarget = true;

  virtual void AppendDrawItems(DrawList& list, const UiPlacement& placement) const = 0;

 protected:
  Graphic() = default;
  Graphic(const Graphic& other) = default;
};

}  // namespace engine
