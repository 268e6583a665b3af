#pragma once
// Pointer: the one pointer of the game (mouse or a finger): pressed this frame, released this
// frame, held, and its position in screen pixels with y up.
//
// Backends and automation feed it events at any time; the events take effect at the start of the
// next frame, in order. A frame takes at most one press or release: a release fed in the same
// frame as its press (a quick click, a touchpad tap) waits for the next frame, together with what
// was fed after it, so scripts that read "pressed, else released" each frame see both.

#include <deque>

#include "engine/core/Vec.h"

namespace engine {

class Pointer {
 public:
  bool PressedThisFrame() const { return pressed_; }
  bool ReleasedThisFrame() const { return released_; }
  bool IsHeld() const { return held_; }
  Vec2 Position() const { return position_; }

  void Press(Vec2 position) { queue_.push_back({Kind::Press, position}); }
  void Move(Vec2 position) { queue_.push_back({Kind::Move, position}); }
  void Release(Vec2 position) { queue_.push_back({Kind::Release, position}); }

  // Frame start: clears the per-frame flags. ApplyQueued then plays the events fed since, up to
  // the second press or release.
  void BeginFrame();
  void ApplyQueued();

 private:
  enum class Kind { Press, Move, Release };
  struct PointerEvent {
    Kind kind;
    Vec2 position;
  };
  bool pressed_ = false;
  bool released_ = false;
  bool held_ = false;
  Vec2 position_;
  std::deque<PointerEvent> queue_;
};

}  // namespace engine
