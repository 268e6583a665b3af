#pragma once
// PointerLayer: something drawn over the world that may take a pointer press before the world's
// objects do (the interface canvases). The PressRouter offers each press to its layers, highest
// order first; the layer that takes it hears the held pointer and the release. Positions are
// screen pixels with y up. Layers are borrowed by the router and must remove themselves first.

#include "engine/core/Vec.h"

namespace engine {

class PointerLayer {
 public:
  virtual ~PointerLayer() = default;
  // Higher orders are offered presses first.
  virtual int PointerOrder() const { return 0; }
  // The pointer went down at `screen` this frame. Returns true when something of this layer lies
  // under it: the press then goes no further (neither to lower layers nor to world objects).
  virtual bool OnPointerDown(Vec2 screen) = 0;
  // Every frame the pointer is held after this layer took the press.
  virtual void OnPointerHeld(Vec2 screen) = 0;
  // The pointer came up after this layer took the press.
  virtual void OnPointerUp(Vec2 screen) = 0;
};

}  // namespace engine
