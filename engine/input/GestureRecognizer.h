#pragma once
// GestureRecognizer: turns the pointer's frames into what a script acts on: the plain press and
// release, a tap (a release near its press), a swipe (a held move past a distance from its press)
// and the hold (a press still down that no swipe has used up). A script that reads gestures owns
// one and reads it once in each of its frames, with its own thresholds, so no two scripts use up
// each other's press and each keeps its own numbers.
//
// It reads the pointer's per-frame flags, not its raw events, so it inherits the pointer's rule of
// one press or release per frame: a release fed in the same frame as its press reaches it on the
// next frame, and a quick click is a press on one frame and a tap on the next. It knows only the
// frames it is shown: a release made while its script did not run (the game away) goes unseen,
// and the hold lasts until the next release it sees.
//
// Distances are screen pixels along one axis (y up): a game that swipes up and down ignores drift
// to the side, and the other way round. Both tests are strict: a release exactly `tapSlop` from
// its press is no tap, a move of exactly `swipeDistance` no swipe.

#include <limits>

#include "engine/core/Vec.h"

namespace engine {

class Pointer;

class GestureRecognizer {
 public:
  enum class Axis { Horizontal, Vertical };

  struct Thresholds {
    Axis axis = Axis::Vertical;
    // A release nearer its press than this along the axis, its press unused, is a tap. The
    // default, 0, finds no taps.
    float tapSlop = 0.0f;
    // A held move further than this from the press along the axis is a swipe, and uses the press
    // up: one press gives at most one swipe, and no tap after it. The default finds no swipes, so
    // the hold goes on however far the pointer moves.
    float swipeDistance = std::numeric_limits<float>::infinity();
  };

  // What one frame of the pointer amounts to.
  struct Frame {
    // The pointer went down, or came up, this frame (never both).
    bool pressed = false;
    bool released = false;
    // This frame's release was a tap.
    bool tap = false;
    // A swipe this frame: +1 along the axis (right, or up), -1 against it, 0 none.
    int swipe = 0;
    // After this frame: a press is down that no swipe has used up.
    bool holding = false;
    // The pointer now, and where the latest press went down.
    Vec2 position;
    Vec2 pressPosition;
  };

  // Reads this frame of `pointer`. Call it once a frame, after the pointer has taken the frame's
  // events (from a script's Tick or a module's Update).
  const Frame& Read(const Pointer& pointer, const Thresholds& thresholds);
  // The frame read last (all false before the first).
  const Frame& Last() const { return frame_; }

 private:
  Frame frame_;
};

}  // namespace engine
