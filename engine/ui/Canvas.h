#pragma once
// Canvas: the root of an interface, drawn over the world. Its rectangle is the window scaled from
// the reference resolution so that heights match: scale = screen height / reference height, and
// the canvas is screen width / scale units wide (1280 x 720 on a 1280 x 720 window, about 1422 x
// 720 on a wider one). Canvas units are reference pixels with the origin at the lower-left corner
// of the window, y up. Canvases draw in sortingOrder (higher on top, ties in the order they became
// active) and the topmost takes a press first. A Canvas inside another is laid out and drawn as a
// plain part of the outer one. Registers with the UiSystem while active.

#include "engine/core/Component.h"
#include "engine/core/LogOnce.h"
#include "engine/core/Vec.h"

namespace engine {

class Canvas final : public Component {
  ENGINE_COMPONENT(Canvas)

 public:
  Canvas() = default;
  Canvas(const Canvas& other) = default;

  int sortingOrder = 0;
  // Only the height is matched; the width follows the window's shape.
  Vec2 referenceResolution{1280.0f, 720.0f};

  // Screen pixels per canvas unit; 1 (logged once) when the screen or reference has no height.
  float ScaleFactor() const;
  // The canvas rectangle's size in canvas units.
  Vec2 Size() const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }
  Vec2 ScreenToCanvas(Vec2 screenPoint) const { return screenPoint / ScaleFactor(); }
  // True when no ancestor carries a Canvas.
  bool IsRootCanvas() const;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  mutable LogOnce badSizeLog_;
};

}  // namespace engine
