#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realSeconds) {
  realSeconds = std::max(realSeconds, 0.0);
  unscaledDeltaTime_ = static_cast<float>(realSeconds);
  deltaTime_ = std::min(static_cast<float>(realSeconds), MAX_DELTA_TIME);
  timeBeforeFrame_ = time_;
  time_ += deltaTime_;
  unscaledTime_ += realSeconds;
  ++frameCount_;
}

void Time::HoldGameTime() {
  // Set back rather than subtracted, so that a held frame leaves the clock bit for bit as it was.
  time_ = timeBeforeFrame_;
  deltaTime_ = 0.0f;
}

}  // namespace engine
