#pragma once
// BasketballPlayer: plays hit basketball. It follows every ball in flight (a ball's curve is
// flown at a steady pace, so three sightings give its speed and its pull and tell where it will
// be), strikes to a ball's side just before it comes into reach in front mode, and in back mode
// holds the finger where the palm will meet the ball.

#include <map>

#include "GamePlayer.h"

namespace engine {
class SceneObject;
}

namespace autoplay {

class BasketballPlayer final : public GamePlayer {
 protected:
  Touch Decide(const Frame& frame) override;

 private:
  struct Track {
    engine::Vec2 p[3];  // the last sightings, newest first
    int seen = 0;
  };
  struct Flight {
    engine::Vec2 p, v, a;
    engine::Vec2 At(float t) const { return p + v * t + a * (0.5f * t * t); }
  };
  bool Predict(const Track& track, double dt, Flight& out) const;

  std::map<const engine::SceneObject*, Track> tracks_;
  engine::Vec2 hold_{640.0f, 200.0f};
};

}  // namespace autoplay
