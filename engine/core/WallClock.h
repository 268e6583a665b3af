#pragma once
// WallClock: the date and time one world reads (ad pacing, the daily catalogue check, analytics
// lines): the system's clock, unless whoever made the world has it follow the frames (a headless
// run, a recording and its replay) or a test holds it still or makes it jump. Each engine has its
// own, so two worlds in one process keep their own times.

#include <chrono>
#include <functional>
#include <mutex>

#include "engine/core/DateTime.h"

namespace engine {

class WallClock {
 public:
  using Source = std::function<DateTime::Clock::time_point()>;

  DateTime UtcNow() const;
  DateTime Now() const;
  // The instant each reading gives from now on; an empty source is the system's clock again.
  void SetSource(Source source);

 private:
  DateTime::Clock::time_point Instant() const;

  // Downloads' threads read the time too.
  mutable std::mutex mutex_;
  Source source_;
};

}  // namespace engine
