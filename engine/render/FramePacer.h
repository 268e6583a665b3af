#pragma once
// FramePacer: keeps the application's frame loop at the display's pace. With vsync the present
// call already waits, so the pacer only guards against a driver that ignores vsync (at most 250
// frames a second); without it (software renderer, dummy driver) it sleeps to hold 60 frames a
// second. In a page it first waits for the browser's next frame. Pace() returns the real seconds
// the frame lasted, for Engine::Step.

#include <chrono>
#include <functional>

namespace engine {

enum class PacingMode { VSync, Sleep };

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // Tests replace the clock and the sleep to check the schedule without waiting.
  struct Timing {
    std::function<Clock::time_point()> now;
    std::function<void(Clock::time_point)> sleepUntil;
  };

  // Frames longer than this (a stall, a debugger stop) count as this long.
  static constexpr double MAX_FRAME_SECONDS = 0.25;

  explicit FramePacer(PacingMode mode, double framesPerSecond = 60.0, Timing timing = {});

  // Waits until the next frame is due and returns the seconds since the previous call (the first
  // call returns one frame period). `presented` says whether the frame before put a picture on
  // screen: one that did not (nothing on it had changed) waited for no display, so with vsync
  // the pacer sleeps the whole period for it as it does without.
  double Pace(bool presented = true);
  // Forgets the previous frame, after the loop stood still (minimised), so the next frame is not
  // counted as one long one.
  void Reset();

  PacingMode Mode() const { return mode_; }
  double PeriodSeconds() const { return period_.count(); }

 private:
  PacingMode mode_;
  std::chrono::duration<double> period_;
  Timing timing_;
  bool started_ = false;
  Clock::time_point last_;
  Clock::time_point deadline_;
};

}  // namespace engine
