#pragma once
// RectMask: clips what its object and everything under it draw (and take presses on) to its own
// interface rectangle, as a scroll view's viewport does for its content.

#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {
  ENGINE_COMPONENT(RectMask)
 public:
  RectMask() = default;
  RectMask(const RectMask& other) = default;
};

}  // namespace engine
