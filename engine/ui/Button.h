#pragma once
// Button: makes its object's interface rectangle pressable. A click is a press and a release that
// both land on this button (it is the topmost interface element under the pointer both times)
// while it is interactable, active and enabled; onClick then runs once, after onPointerUp.
// onPointerDown runs when a press lands on it and onPointerUp when that press ends, wherever the
// pointer is then (arrow controls that scroll while held bind these). A non-interactable button
// still hides what lies under it from the pointer, but calls nothing; it draws faded, with
// everything on it.
//
// The press lands on the topmost raycast-target graphic and goes up to the nearest Button on that
// object or an ancestor. While held over it, the button and everything under it draw 4 reference
// pixels lower, as pressed buttons sit on their base.

#include "engine/core/Callback.h"
#include "engine/core/Component.h"

namespace engine {

class Button final : public Component {
  ENGINE_COMPONENT(Button)

 public:
  Button() = default;
  Button(const Button& other)
      : Component(other),
        interactable(other.interactable),
        focusFirst(other.focusFirst),
        onClick(other.onClick),
        onPointerDown(other.onPointerDown),
        onPointerUp(other.onPointerUp) {}

  static constexpr float PRESSED_OFFSET = 4.0f;  // reference pixels

  bool interactable = true;
  // The focus goes to this button first when keys or a gamepad take it up on a screen with
  // nothing focused (instead of to the button nearest the screen's centre).
  bool focusFirst = false;
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;

  // Interactable, enabled and on an active object.
  bool AcceptsPresses() const { return interactable && IsActiveAndEnabled(); }
  // True while a press that began on this button is held over it.
  bool IsHeldDown() const { return heldDown_; }

 private:
  friend class UiSystem;
  bool heldDown_ = false;
};

}  // namespace engine
