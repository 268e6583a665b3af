#pragma once
// CharacterState: the frames of each state of the two chase characters (the runner and the boss)
// and the one way both enter a state, so the two cannot drift apart in how a state restarts.

#include <array>
#include <map>

#include "game/anim/SpriteClip.h"

namespace game {

// The first and last frame of each state on a character's sprite sheet.
template <class States>
using StateFrames = std::map<States, std::array<int, 2>>;

// `state` becomes `value`, and `clip` restarts at that state's first frame (frame 0 for a state
// without frames), also when `value` is the current state. A paused clip stays still there.
template <class States>
void EnterState(SpriteClip& clip, States& state, const StateFrames<States>& frames, States value) {
  state = value;
  const auto range = frames.find(value);
  const int first = range == frames.end() ? 0 : range->second[0];
  if (clip.isPaused()) {
    clip.GotoAndStop(first);
  } else {
    clip.GotoAndPlay(first);
  }
}

}  // namespace game
