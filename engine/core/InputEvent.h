#pragma once
// InputEvent: one thing a player did, as it reaches the engine: the pointer went down, moved or
// came up; a key or a game-controller button went down or up; the application went to the
// background or came back; the window lost or got back the keyboard focus; the window's drawable
// size changed. Engine::FeedInput applies it and shows it to the input observer, so a session can
// be recorded and played again exactly.

#include <string>

#include "engine/core/Vec.h"

namespace engine {

struct InputEvent {
  enum class Kind {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    Suspend,
    Resume,
    FocusLost,
    FocusGained,
    Resize,
  };
  Kind kind = Kind::PointerMove;
  // Pointer events: screen pixels, y up. Resize: the new drawable size in pixels.
  Vec2 position;
  // Keys: SDL's key name in lower case ("space", "left shift", "f11"); buttons: SDL's
  // game-controller button name ("a", "dpup", "leftshoulder").
  std::string name;
};

}  // namespace engine
