#pragma once
// PressHandlers: what a pointer press on a world object calls. Put it on an object with a 2D
// collider or a sprite (or on an ancestor of one); when the press lands on that shape and no
// interface element lies over the point, `onPress` is invoked with `argument`, a value bound in
// the scene (an obstacle's type, an index). The pointer's own state is not consumed: scripts
// reading the pointer still see the press.

#include "engine/core/Callback.h"
#include "engine/core/Component.h"

namespace engine {

class PressHandlers final : public Component {
  ENGINE_COMPONENT(PressHandlers)

 public:
  PressHandlers() = default;
  explicit PressHandlers(int boundArgument) : argument(boundArgument) {}
  PressHandlers(const PressHandlers& other) = default;

  Event<int> onPress;
  int argument = 0;

  // Calls every handler with the bound argument (the router does this on a press).
  void Invoke() const { onPress.Invoke(argument); }

 protected:
  // Makes sure a router exists to deliver presses.
  void OnCreate() override;
};

}  // namespace engine
