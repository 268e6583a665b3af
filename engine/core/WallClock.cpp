#include "engine/core/WallClock.h"

#include <utility>

namespace engine {

DateTime WallClock::UtcNow() const {
  return DateTime::FromTimePoint(Instant(), DateTime::Kind::Utc);
}

DateTime WallClock::Now() const {
  return DateTime::FromTimePoint(Instant(), DateTime::Kind::Local);
}

void WallClock::SetSource(Source source) {
  std::lock_guard lock(mutex_);
  source_ = std::move(source);
}

DateTime::Clock::time_point WallClock::Instant() const {
  std::lock_guard lock(mutex_);
  return source_ ? source_() : DateTime::Clock::now();
}

}  // namespace engine
