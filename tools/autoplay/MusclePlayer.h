#pragma once
// MusclePlayer: plays muscle training: it taps fast while a lift is due, lets the arms sink to the
// lower mark after each repetition, and keeps them off the bottom.

#include "GamePlayer.h"

namespace autoplay {

class MusclePlayer final : public GamePlayer {
 protected:
  Touch Decide(const Frame& frame) override;

 private:
  int restFrames_ = 0;
};

}  // namespace autoplay
