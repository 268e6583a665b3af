#pragma once
// EscapePlayer: plays escape: it looks at the next two obstacles coming, swipes to a lane the
// next one leaves free (one the one after leaves free too, when it can), and jumps at the last
// safe moment when every lane is blocked, from the lane the one after leaves free.

#include "GamePlayer.h"

namespace autoplay {

class EscapePlayer final : public GamePlayer {
 protected:
  Touch Decide(const Frame& frame) override;
};

}  // namespace autoplay
