#include "engine/input/GestureRecognizer.h"

#include <cmath>

#include "engine/core/Pointer.h"

namespace engine {

const GestureRecognizer::Frame& GestureRecognizer::Read(const Pointer& pointer,
                                                        const Thresholds& thresholds) {
  const bool wasHolding = frame_.holding;
  frame_.pressed = pointer.PressedThisFrame();
  frame_.released = pointer.ReleasedThisFrame();
  frame_.tap = false;
  frame_.swipe = 0;
  frame_.position = pointer.Position();
  const auto along = [&thresholds](Vec2 v) {
    return thresholds.axis == Axis::Horizontal ? v.x : v.y;
  };
  if (frame_.pressed) {
    frame_.pressPosition = frame_.position;
    frame_.holding = true;
  } else if (frame_.released) {
    frame_.tap = wasHolding && std::fabs(along(frame_.position) - along(frame_.pressPosition)) <
                                   thresholds.tapSlop;
    frame_.holding = false;
  }
  if (frame_.holding) {
    const float moved = along(frame_.position) - along(frame_.pressPosition);
    if (moved > thresholds.swipeDistance)
      frame_.swipe = 1;
    else if (moved < -thresholds.swipeDistance)
      frame_.swipe = -1;
    if (frame_.swipe != 0)
      frame_.holding = false;
  }
  return frame_;
}

}  // namespace engine
