#include "game/anim/AnimOver.h"

#include "engine/core/SceneObject.h"

namespace game {

void AnimOver::PlayOver() {
  // A decoration with no parent is its own root: remove itself instead of nothing.
  engine::SceneObject* doomed = Object().Parent() ? Object().Parent() : &Object();
  doomed->Destroy();
  if (playOverCallback)
    playOverCallback();
}

}  // namespace game
