#include "engine/core/ButtonInput.h"

namespace engine {

void ButtonInput::BeginFrame() {
  down_.clear();
  up_.clear();
}

void ButtonInput::ApplyQueued() {
  for (const Change& c : queue_) {
    if (c.down) {
      // A held button does not go down again (keyboard auto-repeat is filtered before this).
      if (held_.insert(c.name).second)
        down_.insert(c.name);
    } else if (held_.erase(c.name) > 0) {
      up_.insert(c.name);
    }
  }
  queue_.clear();
}

}  // namespace engine
