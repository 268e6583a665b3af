#pragma once
// PlayerFly: the one-shot leap of the runner into hiding in spy on. It stands in for the runner
// while it plays, then removes its own object and reports the end of the leap. It plays on while
// the game is paused, so a leap always finishes.

#include "engine/core/Callback.h"
#include "game/anim/SpriteClip.h"

namespace game {

class PlayerFly : public SpriteClip {
  ENGINE_COMPONENT(PlayerFly)
 public:
  // Called once, after the object has been destroyed at the end of the leap; may be empty.
  engine::Callback<void()> animOverCallback;

 protected:
  void OnBegin() override;
  void Tick() override;

 private:
  bool over = false;
};

}  // namespace game
