#pragma once
// SpriteLangeAdapter: a world sprite in two languages (frame 0 English, frame 1 Chinese of a
// two-frame sheet), fixed to the current language's frame when it begins.

#include "game/anim/SpriteClip.h"

namespace game {

class SpriteLangeAdapter : public SpriteClip {
  ENGINE_COMPONENT(SpriteLangeAdapter)
 protected:
  void OnBegin() override;
};

}  // namespace game
