#pragma once
// AnimUtil: frame counts of the interface animation player, for code that steps an animation by
// frames rather than by time.

namespace engine {
class AnimatorState;
}

namespace game {

class AnimUtil {
 public:
  // The number of frames of the state playing on the animator's first layer: its length divided by
  // the length of one frame, both in single precision, cut towards zero. 0 without a state.
  static int GetTotalFrame(const engine::AnimatorState& animator);
  // The frame shown `clipTime` frames into the state, wrapping at its frame count: always a frame
  // index below GetTotalFrame (0 for a state without frames).
  static int GetCurrentFrame(const engine::AnimatorState& animator, int clipTime);
};

}  // namespace game
