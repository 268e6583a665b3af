#include "engine/render/FramePacer.h"

#include <algorithm>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double VSYNC_FLOOR_SECONDS = 1.0 / 250.0;

#ifdef __EMSCRIPTEN__
// A page shows nothing while its code runs: the frame loop hands control back to the browser until
// its next animation frame, which comes at the display's pace and stops while the tab is hidden.
// (The body is JavaScript, which the formatter would break.)
// clang-format off
EM_ASYNC_JS(void, WaitForBrowserFrame, (), {
  await new Promise(resolve => requestAnimationFrame(resolve));
});
// clang-format on
#endif

}  // namespace

FramePacer::FramePacer(PacingMode mode, double framesPerSecond, Timing timing)
    : mode_(mode), timing_(std::move(timing)) {
  if (!(framesPerSecond > 0.0 && framesPerSecond <= 1000.0)) {
    Log::Warning("FramePacer: " + std::to_string(framesPerSecond) +
                 " frames a second is out of range; using 60.");
    framesPerSecond = 60.0;
  }
  period_ = std::chrono::duration<double>(1.0 / framesPerSecond);
  if (!timing_.now)
    timing_.now = [] { return Clock::now(); };
  if (!timing_.sleepUntil) {
    timing_.sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
  }
}

void FramePacer::Reset() {
  started_ = false;
}

double FramePacer::Pace(bool presented) {
#ifdef __EMSCRIPTEN__
  WaitForBrowserFrame();
#endif
  const auto step = std::chrono::duration_cast<Clock::duration>(
      mode_ == PacingMode::Sleep || !presented
          ? period_
          : std::chrono::duration<double>(VSYNC_FLOOR_SECONDS));
  Clock::time_point now = timing_.now();
  if (!started_) {
    started_ = true;
    last_ = now;
    deadline_ = now + step;
    return period_.count();
  }
  if (mode_ == PacingMode::Sleep) {
    // Frames are due on a fixed grid so that sleeping late once does not slow the game; after a
    // long fall behind the grid restarts from now instead of rushing to catch up.
    if (now > deadline_ + step)
      deadline_ = now;
  } else {
    deadline_ = last_ + step;
  }
  if (now < deadline_) {
    timing_.sleepUntil(deadline_);
    now = std::max(timing_.now(), deadline_);
  }
  if (mode_ == PacingMode::Sleep)
    deadline_ += step;
  const double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return std::clamp(seconds, 0.0, MAX_FRAME_SECONDS);
}

}  // namespace engine
