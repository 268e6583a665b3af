#pragma once
// UIEndAnim: the end animation screen: a win or lose picture played once by its animation state
// machine, after which the screen hides itself.

#include "engine/core/Ref.h"
#include "engine/core/SceneScript.h"

namespace game {

class Clip;

class UIEndAnim : public engine::SceneScript {
  ENGINE_COMPONENT(UIEndAnim)
  ENGINE_FIELDS
 public:
  // Shows the screen with the win picture (frame 0) or the lose picture (frame 1).
  void PlayEndAnim(bool isWin);

  // Scene field: the picture; its object also carries the animation state machine.
  engine::Ref<Clip> m_endAnim;

  template <class V>
  void Fields(V& v) {
    v("m_endAnim", m_endAnim);
  }

 protected:
  void Tick() override;
};

}  // namespace game
