#include "SpyOnPlayer.h"

#include "engine/core/Engine.h"

namespace autoplay {
namespace {

// A hiding place must lie this far ahead of the boss to be judged ahead of him.
constexpr float AHEAD_MARGIN = 0.6f;
// How long a quick player takes to see the warning and press, in seconds.
constexpr double REACTION_MIN = 0.18;
constexpr double REACTION_MAX = 0.30;

}  // namespace

Touch SpyOnPlayer::Decide(const Frame& frame) {
  const StateView& s = frame.state;
  const ObjectState* boss = s.FirstWithScript("Man");
  const ObjectState* level = s.FirstWithScript("Level");
  if (!boss || !level)
    return {};
  const std::string bossState = boss->Text("Man.state");
  const bool hiding = level->Flag("Level.hiding");
  if (bossState == "stand" && lastBossState_ != "stand" && !hiding)
    pressAt_ = frame.time + Reaction(frame.random, REACTION_MIN, REACTION_MAX);
  lastBossState_ = bossState;
  if (pressAt_ < 0.0 || frame.time < pressAt_)
    return {};
  pressAt_ = -1.0;
  if (hiding || bossState != "stand")
    return {};

  // The good place ahead of the boss nearest to him that is on screen.
  const engine::Vec2 screen = frame.engine.ScreenSize();
  const ObjectState* best = nullptr;
  for (const ObjectState* o : s.WithScript("Obstacle")) {
    if (o->Text("Obstacle.type") != "right" || o->position.x <= boss->position.x + AHEAD_MARGIN)
      continue;
    const engine::Vec2 at = ScreenOf(frame.engine, o->position);
    if (at.x < 40.0f || at.x > screen.x - 40.0f)
      continue;
    if (!best || o->position.x < best->position.x)
      best = o;
  }
  if (!best)
    return {};
  // Aim at the picture that is shown, as a player aims at what he sees.
  std::optional<engine::Vec2> at;
  for (const ObjectState* look : s.ChildrenOf(*best)) {
    if (look->name != "Right")
      continue;
    for (const ObjectState* part : s.ChildrenOf(*look)) {
      if ((at = ScreenPointOf(frame.engine, *part)))
        break;
    }
  }
  Tap(at.value_or(ScreenOf(frame.engine, best->position)));
  return Next(frame);
}

}  // namespace autoplay
