#pragma once
// EscapePlayer: plays escape: it looks at the next obstacle coming, swipes to a free lane when
// there is one, and jumps at the last safe moment when every lane is blocked.

#include "GamePlayer.h"

namespace autoplay {

class EscapePlayer final : public GamePlayer {
 protected:
  Touch Decide(const Frame& frame) override;
};

}  // namespace autoplay
