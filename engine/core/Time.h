#pragma once
// Time: the frame clock. Scaled time drives play (the scale is always 1, but a long frame is
// clamped to MAX_DELTA_TIME so that a stall never throws play forward); unscaled time is the real
// frame length. Physics runs in fixed steps of FIXED_DELTA_TIME, accumulated from scaled time.

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float FIXED_DELTA_TIME = 0.02f;
  static constexpr float MAX_DELTA_TIME = 1.0f / 3.0f;

  // Scaled seconds of the current frame; inside a fixed step, the fixed step.
  float DeltaTime() const { return inFixedStep_ ? FIXED_DELTA_TIME : deltaTime_; }
  // Real seconds of the current frame.
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled seconds since the engine started, at the start of the current frame.
  double TimeSinceStart() const { return time_; }
  double UnscaledTimeSinceStart() const { return unscaledTime_; }
  float FixedDeltaTime() const { return FIXED_DELTA_TIME; }
  float TimeScale() const { return 1.0f; }
  // Frames started so far; the first frame is 1.
  std::uint64_t FrameCount() const { return frameCount_; }
  // True while fixed steps run (FixedTick sees the fixed step as its delta).
  bool InFixedStep() const { return inFixedStep_; }

  // Starts a new frame that lasted `realSeconds`.
  void BeginFrame(double realSeconds);
  // Game time stands still in the frame just begun (the game is away): DeltaTime is 0 and
  // TimeSinceStart stays where the last frame left it. The frame still counts, and unscaled time
  // still moves.
  void HoldGameTime();
  void SetInFixedStep(bool value) { inFixedStep_ = value; }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double timeBeforeFrame_ = 0.0;
  double unscaledTime_ = 0.0;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
