#include "game/chase/PlayerFly.h"

#include "engine/core/SceneObject.h"

namespace game {

void PlayerFly::OnBegin() {
  // The leap shows its first pose at once instead of whatever the template's renderer held.
  GotoAndPlay(0);
}

void PlayerFly::Tick() {
  if (over)
    return;
  if (curFrame() < totalFrame() - 1) {
    SpriteClip::Tick();
    return;
  }
  over = true;
  Object().Destroy();
  if (animOverCallback)
    animOverCallback();
}

}  // namespace game
