#include "engine/core/Pointer.h"

namespace engine {

void Pointer::BeginFrame() {
  pressed_ = false;
  released_ = false;
}

void Pointer::ApplyQueued() {
  while (!queue_.empty()) {
    const PointerEvent e = queue_.front();
    const bool edge = e.kind == Kind::Press || (e.kind == Kind::Release && held_);
    if (edge && (pressed_ || released_))
      return;
    queue_.pop_front();
    position_ = e.position;
    switch (e.kind) {
      case Kind::Press:
        pressed_ = true;
        held_ = true;
        break;
      case Kind::Release:
        if (held_)
          released_ = true;
        held_ = false;
        break;
      case Kind::Move:
        break;
    }
  }
}

}  // namespace engine
