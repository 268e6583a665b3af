#pragma once
// SpyOnPlayer: plays spy on as a quick player does: when the boss stops and the warning shows, it
// waits a human reaction time, then presses the good hiding place of a pair that lies ahead of him.

#include "GamePlayer.h"

namespace autoplay {

class SpyOnPlayer final : public GamePlayer {
 protected:
  Touch Decide(const Frame& frame) override;

 private:
  // When the press is due, once the boss has stopped; negative when none is planned.
  double pressAt_ = -1.0;
  std::string lastBossState_;
};

}  // namespace autoplay
