/*
 * Converts the length of an animator state into whole frames and wraps a frame counter into that
 * range.
 */
#include "game/shell/AnimUtil.h"

#include "engine/ui/AnimatorState.h"

namespace game {

int AnimUtil::GetTotalFrame(const engine::AnimatorState& animator) {
  const engine::AnimatorStateInfo info = animator.CurrentStateInfo(0);
  if (info.frameRate <= 0.0f || info.length <= 0.0f)
    return 0;
  // Single precision on purpose: 2 s at 30 frames a second gives 59.999996, hence 59 frames.
  const float frameLength = 1.0f / info.frameRate;
  const float frames = info.length / frameLength;
  return static_cast<int>(frames);
}

int AnimUtil::GetCurrentFrame(const engine::AnimatorState& animator, int clipTime) {
  const int total = GetTotalFrame(animator);
  if (total <= 0)
    return 0;
  // The check above keeps this from dividing by zero. With 59 frames, 60 gives 1, while -1 leaves
  // the remainder -1 and becomes 58.
  const int frame = clipTime % total;
  return frame < 0 ? frame + total : frame;
}

}  // namespace game
