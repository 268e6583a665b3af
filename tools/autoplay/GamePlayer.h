#pragma once
// GamePlayer: how the autoplayer plays one mini-game. Each frame it reads the published state and
// says where the finger is (down or up, and where on screen); gestures that last several frames
// (a tap, a swipe) are queued and played out one frame at a time.

#include <deque>
#include <optional>
#include <random>

#include "StateView.h"
#include "engine/core/Vec.h"

namespace engine {
class Engine;
}

namespace autoplay {

// The finger in one frame: down or up, at a screen point (pixels, y up).
struct Touch {
  bool down = false;
  engine::Vec2 at;
};

// What a player has to go on in one frame.
struct Frame {
  const StateView& state;
  engine::Engine& engine;
  double dt = 0.0;
  double time = 0.0;  // seconds since the autoplayer started
  std::mt19937& random;
};

class GamePlayer {
 public:
  virtual ~GamePlayer() = default;
  // The finger for this frame; a queued gesture goes first.
  Touch Next(const Frame& frame);

 protected:
  // Decides when no gesture is under way; returns the finger for this frame (up by default).
  virtual Touch Decide(const Frame& frame) = 0;

  void Tap(engine::Vec2 at);
  // Down at `from`, moved by `by` in the next frame, up after that.
  void Swipe(engine::Vec2 from, engine::Vec2 by);
  bool Busy() const { return !queue_.empty(); }
  // The screen point of a world point, through the main camera.
  static engine::Vec2 ScreenOf(engine::Engine& engine, engine::Vec3 world);
  // The screen point of what an object draws (what the automation's click presses).
  static std::optional<engine::Vec2> ScreenPointOf(engine::Engine& engine, const ObjectState& o);
  // A reaction time of a quick player: uniform in [low, high] seconds.
  static double Reaction(std::mt19937& random, double low, double high);

 private:
  std::deque<Touch> queue_;
};

}  // namespace autoplay
