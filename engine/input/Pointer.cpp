/*
 * Replays the queued events in order, so the last one sets the position.
 */
#include "engine/input/Pointer.h"

namespace engine {

void Pointer::BeginFrame() {
  pressed_ = false;
  released_ = false;
}

void Pointer::ApplyQueued() {
  for (const PointerEvent& e : queue_) {
    position_ = e.position;
    switch (e.kind) {
      case Kind::Press:
        pressed_ = true;
        held_ = true;
        break;
      case Kind::Release:
        // A release with no press held is not reported.
        if (held_)
          released_ = true;
        held_ = false;
        break;
      case Kind::Move:
        break;
    }
  }
  queue_.clear();
}

}  // namespace engine
