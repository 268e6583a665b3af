#pragma once
// ObstacleFly: the flying copy of a smashed obstacle part. It flies up and to the right, spinning
// clockwise, until it has left the view, then removes itself. It ignores the pause, so a smashed
// part always finishes its flight.

#include "engine/core/SceneScript.h"

namespace game {

class ObstacleFly : public engine::SceneScript {
  ENGINE_COMPONENT(ObstacleFly)
 public:
  static constexpr float SPEED = 20.0f;   // world units per second on each axis
  static constexpr float SPIN = 1000.0f;  // degrees per second, clockwise

 protected:
  void Tick() override;
};

}  // namespace game
