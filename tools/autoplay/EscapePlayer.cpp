#include "EscapePlayer.h"

#include <array>
#include <cmath>

#include "engine/core/Engine.h"

namespace autoplay {
namespace {

// The runner's feet and an obstacle part meet when their centres are closer than this along x.
constexpr float MEET_DISTANCE = 0.85f;
// A jump clears a part from this long after take-off (its feet above the part) until it lands.
constexpr float CLEAR_AFTER = 0.0734f;
// Take off so the part arrives this much after the feet are clear: late jumps land sooner.
constexpr float JUMP_MARGIN = 0.06f;
// A lane change needs the swipe's two frames and a little more.
constexpr float SWIPE_LEAD = 0.12f;
constexpr float STREET_SPEED = 5.0f;
// Where the finger works: clear of the buttons in the corners.
constexpr engine::Vec2 FINGER{900.0f, 330.0f};

}  // namespace

Touch EscapePlayer::Decide(const Frame& frame) {
  const StateView& s = frame.state;
  const ObjectState* runner = s.FirstWithScript("Player");
  const ObjectState* level = s.FirstWithScript("Level1");
  if (!runner || !level || runner->Text("Player.state") != "run")
    return {};
  const float speed = STREET_SPEED * static_cast<float>(level->Number("Level1.speedRate", 1.0));
  const int lane = static_cast<int>(runner->Number("Player.lane", 1.0));
  const float x = runner->position.x;

  // The nearest obstacle not yet passed, and the lanes its shown parts block.
  const ObjectState* next = nullptr;
  for (const ObjectState* o : s.WithScript("RunObstacle")) {
    if (o->position.x + MEET_DISTANCE < x)
      continue;
    if (!next || o->position.x < next->position.x)
      next = o;
  }
  if (!next)
    return {};
  std::array<bool, 3> blocked{};
  for (const ObjectState* part : s.ChildrenOf(*next)) {
    const std::size_t at = part->name.find("obstacle");
    if (at == std::string::npos || at + 8 >= part->name.size())
      continue;
    const int l = part->name[at + 8] - '0';
    if (l >= 0 && l < 3)
      blocked[static_cast<std::size_t>(l)] = true;
  }
  if (!blocked[static_cast<std::size_t>(lane)])
    return {};
  const float distance = next->position.x - x;
  const float frameTime = static_cast<float>(frame.dt);

  // A free lane, the nearest first; the runner passes through blocked lanes on the way, which is
  // harmless while the obstacle is still ahead.
  int target = -1;
  for (int step : {1, 2}) {
    for (int dir : {-1, 1}) {
      const int l = lane + dir * step;
      if (target < 0 && l >= 0 && l < 3 && !blocked[static_cast<std::size_t>(l)])
        target = l;
    }
  }
  const float swipes = target < 0 ? 0.0f : static_cast<float>(std::abs(target - lane));
  if (target >= 0 && distance - MEET_DISTANCE > speed * SWIPE_LEAD * swipes) {
    Swipe(FINGER, {0.0f, target > lane ? 60.0f : -60.0f});
    return Next(frame);
  }
  // Every lane blocked (or no time to change): the tap's release, a frame after its press, jumps.
  if (distance <= MEET_DISTANCE + speed * (CLEAR_AFTER + JUMP_MARGIN + frameTime)) {
    Tap(FINGER);
    return Next(frame);
  }
  return {};
}

}  // namespace autoplay
