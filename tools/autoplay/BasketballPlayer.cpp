#include "BasketballPlayer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace autoplay {
namespace {

// Reach of the strike from the character's middle, in world units (its strike area at its scale,
// with the ball's radius).
constexpr float STRIKE_REACH = 2.25f;
// Above this height over the character's pivot a ball passes over the areas.
constexpr float AREA_TOP = 0.35f;
// Strike when the ball will be in reach within this many seconds: the swipe takes two frames
// and the strike lasts 0.3 s.
constexpr float STRIKE_LEAD = 0.09f;
// In back mode the palm meets a ball this far from the shoulder (palm distance plus both radii).
constexpr float MEET_RADIUS = 1.75f;
constexpr float LOOK_AHEAD = 2.0f;

}  // namespace

bool BasketballPlayer::Predict(const Track& track, double dt, Flight& out) const {
  if (track.seen < 3 || dt <= 0.0)
    return false;
  const float h = static_cast<float>(dt);
  const engine::Vec2 v1 = (track.p[0] - track.p[1]) / h;
  const engine::Vec2 v0 = (track.p[1] - track.p[2]) / h;
  out.a = (v1 - v0) / h;
  out.v = v1 + out.a * (0.5f * h);
  out.p = track.p[0];
  return true;
}

Touch BasketballPlayer::Decide(const Frame& frame) {
  const StateView& s = frame.state;
  const ObjectState* character = s.FirstWithScript("Level2Player");
  const ObjectState* level = s.FirstWithScript("Level2");
  if (!character || !level)
    return {};

  // Follow the balls in flight; forget those gone or hit.
  std::map<const engine::SceneObject*, Track> seen;
  for (const ObjectState* ball : s.WithScript("Basketball")) {
    if (ball->Flag("Basketball.hitFly"))
      continue;
    Track t = tracks_.count(ball->object) ? tracks_[ball->object] : Track{};
    t.p[2] = t.p[1];
    t.p[1] = t.p[0];
    t.p[0] = ball->position.xy();
    t.seen = std::min(t.seen + 1, 3);
    seen[ball->object] = t;
  }
  tracks_ = std::move(seen);

  const engine::Vec2 me = character->position.xy();
  const std::string state = character->Text("Level2Player.state");
  const bool back = level->Text("Level2.type") == "back";
  const float step = static_cast<float>(frame.dt);

  // The ball that comes into reach first: when, and where it is then.
  float soonest = LOOK_AHEAD;
  engine::Vec2 meetPoint = hold_;
  float side = 0.0f;
  const ObjectState* hand = s.Named("Hand");
  const engine::Vec2 shoulder =
      hand ? hand->position.xy()
           : me + engine::Vec2{
                      0.36f * static_cast<float>(character->Number("Level2Player.scaleX", 1)),
                      -1.02f};
  // In the scene's order, not the map's, so that equal cases are settled the same way every run.
  for (const ObjectState* ball : s.WithScript("Basketball")) {
    auto found = tracks_.find(ball->object);
    Flight f;
    if (found == tracks_.end() || !Predict(found->second, frame.dt, f))
      continue;
    for (float t = 0.0f; t < soonest; t += step * 0.5f) {
      const engine::Vec2 q = f.At(t);
      bool inReach;
      if (back) {
        inReach = (q - shoulder).Length() <= MEET_RADIUS;
      } else {
        inReach = std::fabs(q.x - me.x) <= STRIKE_REACH && q.y <= me.y + AREA_TOP;
      }
      if (inReach) {
        soonest = t;
        meetPoint = q;
        side = q.x < me.x ? -1.0f : 1.0f;
        break;
      }
    }
  }

  if (back) {
    // Back mode: the finger stays down and the arm follows it. After the mode's third hit the
    // level turns to front mode, where a finger left down would swipe: let go.
    if (level->Number("Level2.hitNum") >= 3)
      return {};
    if (soonest < LOOK_AHEAD) {
      const engine::Vec2 dir = meetPoint - shoulder;
      const float len = dir.Length();
      hold_ = ScreenOf(frame.engine,
                       engine::Vec3(len > 0.0f ? shoulder + dir * (2.5f / len) : meetPoint, 0.0f));
    }
    return {true, hold_};
  }

  if (state != "stand0" || side == 0.0f || soonest > STRIKE_LEAD)
    return {};
  Swipe({640.0f, 200.0f}, {side * 60.0f, 0.0f});
  return Next(frame);
}

}  // namespace autoplay
