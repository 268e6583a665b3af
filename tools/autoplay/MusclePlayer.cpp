#include "MusclePlayer.h"

namespace autoplay {
namespace {

// How close to the bottom a player lets the arms come while waiting for the lower mark.
constexpr double DANGER = 52.0;
constexpr double HEAVY_MASS = 40.0;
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
  const double angle = trainee->Number("Level3Player.handAngle");
  // After a repetition the arms must sink to the lower mark before the next one counts; a tap
  // then only holds them, so wait unless they come near the bottom.
  if (dirY == 1 && angle < DANGER)
    return {};
  Tap(FINGER);
  // Fifteen to twenty taps a second, a frame or two apart; with heavy dumbbells a player taps as
  // fast as he can, every other frame.
  const bool heavy = trainee->Number("Level3Player.mass") >= HEAVY_MASS;
  restFrames_ = heavy ? 0 : std::uniform_int_distribution<int>(1, 2)(frame.random);
  return Next(frame);
}

}  // namespace autoplay
