#include "MusclePlayer.h"

namespace autoplay {
namespace {

// Arm angles: the lower mark, and how close to the bottom a player lets them come while waiting.
constexpr double LOWER_MARK = 37.0;
constexpr double DANGER = 52.0;
constexpr engine::Vec2 FINGER{640.0f, 300.0f};

}  // namespace

Touch MusclePlayer::Decide(const Frame& frame) {
  const ObjectState* trainee = frame.state.FirstWithScript("Level3Player");
  if (!trainee || trainee->Text("Level3Player.state") != "stand")
    return {};
  if (restFrames_ > 0) {
    --restFrames_;
    return {};
  }
  const int dirY = static_cast<int>(trainee->Number("Level3Player.dirY", -1.0));
  const double angle = trainee->Number("Level3Player.handAngle", LOWER_MARK);
  // After a repetition the arms must sink to the lower mark before the next one counts; a tap
  // then only holds them, so wait unless they come near the bottom.
  if (dirY == 1 && angle < DANGER)
    return {};
  Tap(FINGER);
  // About fifteen to twenty taps a second: a frame or two between taps.
  restFrames_ = std::uniform_int_distribution<int>(1, 2)(frame.random);
  return Next(frame);
}

}  // namespace autoplay
