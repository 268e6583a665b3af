#pragma once
// AnimOver: removes an animated decoration when its animation reports that it is over.

#include "engine/core/Callback.h"
#include "engine/core/SceneScript.h"

namespace game {

class AnimOver : public engine::SceneScript {
  ENGINE_COMPONENT(AnimOver)
 public:
  // Destroys the parent of this object (with all its children), then runs playOverCallback.
  void PlayOver();

  engine::Callback<void()> playOverCallback;
};

}  // namespace game
