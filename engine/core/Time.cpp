/*
 * Advances the clock by one frame: a 2 s stall adds 2 s unscaled but a third of a second scaled.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
  realSeconds = std::max(realSeconds, 0.0);
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  deltaTime_ = std::min(static_cast<float>(realSeconds), MAX_DELTA_TIME);
  time_ += deltaTime_;
  unscaledTime_ += realSeconds;
  ++frameCount_;
}

}  // namespace engine
