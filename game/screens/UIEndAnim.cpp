/*
 * Shows one of the clip's two frames and hides its own object once the clip's animation state has
 * played through.
 */
#include "game/screens/UIEndAnim.h"

#include "engine/core/ComponentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/AnimatorState.h"
#include "game/anim/Clip.h"

namespace game {

void UIEndAnim::PlayEndAnim(bool isWin) {
  Object().SetActive(true);
  if (Clip* clip = m_endAnim.Get()) {
    clip->Object().SetActive(true);
    clip->GotoAndStop(isWin ? 0 : 1);
  }
}

void UIEndAnim::Tick() {
  Clip* clip = m_endAnim.Get();
  const engine::AnimatorState* animator =
      clip ? clip->Object().GetComponent<engine::AnimatorState>() : nullptr;
  // A normalized time of 1.0 is the end of the first play; with no clip or animator the screen
  // stays up.
  if (animator && animator->CurrentStateInfo(0).normalizedTime >= 1.0f)
    Object().SetActive(false);
}

ENGINE_FIELDS_OF(UIEndAnim)

}  // namespace game
